#pragma once
// The purchase manager: a persistent component that owns the connection to the purchasing
// service. It initialises the service a few seconds after start-up with several layers of
// retry, registers the coin products, starts purchases for the coin store, reports finished
// purchases to `handleSuccessPurchase` (the coin bank credits them), restores purchases where
// the store can (Apple's; the sandbox store everywhere), and answers readiness and status queries. Every message goes to the engine
// log; none is shown to the player.
//
// A purchase is finished with the store only once its coins are credited and on disk: with
// nobody subscribed to credit it, or no product data for its id, or the save failing, the
// store is told Pending, so it delivers the purchase again. The manager keeps such purchases
// and credits them as soon as someone subscribes (the bank panel of the next machine scene),
// confirming them with the store after the save. A transaction is credited once: its id goes
// into the player record's money file in the same save as its coins (RCGameSettings::PayPurchase),
// so a kill anywhere between the store's answer and its completion leaves the purchase either
// paid and known as paid, or unpaid and still owed by the store; a delivery repeated by the
// store (a second initialisation, a restart before the store heard of the confirmation) is
// finished without paying again. Ids an earlier version kept in the key-value store still count.
//
// Scene data: products, gameServicesTypeName.

#include "Game/RCIAPProduct.h"

#include "sdk/purchasing/Purchasing.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class RCIAPManager final : public engine::Behaviour, public sdk::purchasing::StoreListener {
public:
    using Product = sdk::purchasing::Product;

    // The type the game-services core is found by when none is set in the scene.
    static constexpr const char* DefaultGameServicesTypeName = "Sandbox.Services.Core, Sandbox.Services.Core";
    // The key-value entry where an earlier version listed the latest credited transactions.
    static constexpr const char* CreditedKey = "iap_credited_transactions";

    engine::Event<const Product&, const RCIAPProduct*> handleSuccessPurchase;
    engine::Event<const Product*, const RCIAPProduct*> handleFaliedPurchase;
    std::vector<std::shared_ptr<const RCIAPProduct>> products;
    std::string gameServicesTypeName = DefaultGameServicesTypeName;

    static inline std::shared_ptr<sdk::purchasing::StoreController> m_StoreController;
    static inline std::shared_ptr<sdk::purchasing::ExtensionProvider> m_StoreExtensionProvider;
    static inline engine::Ref<RCIAPManager> instance;

    void Purchase(const std::string& productId);
    bool IsReadyForUserPurchases();
    std::string GetDetailedStatus() const;
    void EnsureInitialized();
    struct RestoreOutcome {
        enum class Result { Restored, NothingToRestore, Failed };
        Result result = Result::Failed;
        int purchases = 0;  // restored: delivered again and paid (or held for the next bank)
        std::string error;  // failed: why
    };
    // Asks the store to deliver again the purchases it never finished (they are paid as new
    // ones are, once); `done` (optional) hears how it went. Without initialised purchasing or a
    // store restore it fails at once. A request while one is under way hears that one's outcome.
    void RestorePurchases(std::function<void(const RestoreOutcome&)> done = nullptr);
    bool restoring() const { return !_restoreWaiting.empty(); }
    void Loaded();
    void InitializePurchasing(const std::vector<std::shared_ptr<const RCIAPProduct>>& list);
    bool IsInitialized() const;
    bool IsPurchasingReady() const { return IsInitialized(); }
    bool AreProductsConfigured() const { return !products.empty(); }
    std::string GetInitializationStatus() const;
    void InitializeWithRetry(int retryCount);
    void ForceInitializationRetry();
    const Product* ProductForId(const std::string& productId) const;
    std::optional<std::string> PriceForProductId(const std::string& productId) const;
    std::string TitleForProductId(const std::string& productId) const;
    std::string DescriptionForProductId(const std::string& productId) const;
    const RCIAPProduct* ProductDataForId(const std::string& productId) const;

    // The purchasing service's listener.
    void OnInitialized(std::shared_ptr<sdk::purchasing::StoreController> controller,
                       std::shared_ptr<sdk::purchasing::ExtensionProvider> extensions) override;
    void OnInitializeFailed(sdk::purchasing::InitializationFailureReason reason) override;
    void OnInitializeFailed(sdk::purchasing::InitializationFailureReason reason, const std::string& message) override;
    sdk::purchasing::PurchaseProcessingResult ProcessPurchase(const sdk::purchasing::PurchaseEvent& purchase) override;
    void OnPurchaseFailed(const Product* product, sdk::purchasing::PurchaseFailureReason reason) override;
    void OnPurchaseFailed(const Product* product, const sdk::purchasing::PurchaseFailureDescription& failure) override;

    // Purchases the store delivered that are not credited yet, waiting for a subscriber.
    std::size_t heldPurchases() const { return _held.size(); }

protected:
    void Awake() override;
    // Credits held purchases once someone listens, and confirms those whose save came late.
    void Update() override;
    void OnDestroy() override;

private:
    enum class Credit { Saved, Held, Unsaved };

    engine::Routine DelayedInitialization();
    engine::Routine RetryInitialization(std::shared_ptr<const sdk::purchasing::ConfigurationBuilder> builder);
    engine::Routine PurchaseRetry(std::string productId);
    engine::Routine InitializationAttempts(int retryCount);
    // After a success report that came without the extension handle: initialises again later.
    engine::Routine InitializeAgain();

    // Raises handleSuccessPurchase for a purchase not credited before, and saves.
    Credit CreditPurchase(const Product& product);
    void Hold(const Product& product);
    bool WasCredited(const std::string& transaction) const;

    // This manager as the service holds it: weakly, so a destroyed manager hears nothing.
    std::shared_ptr<sdk::purchasing::StoreListener> _listener;
    std::vector<Product> _held;     // delivered, nobody credited them yet
    std::vector<Product> _unsaved;  // credited, the save failed; confirmed once a save succeeds
    int _incompleteInitializations = 0; // success reports without the extension handle, in a row
    std::set<std::string> _credited; // this run's credited transactions, saved or not
    // The restore under way: who waits for it, and the purchases it brought so far.
    std::vector<std::function<void(const RestoreOutcome&)>> _restoreWaiting;
    int _restored = 0;
    void FinishRestore(RestoreOutcome outcome);
};
