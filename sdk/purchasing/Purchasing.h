#pragma once
// In-app purchasing as the platform offers it. The game registers its products on a
// configuration builder made on the standard purchasing module and initialises the service with
// a listener; the answer comes later, on the main thread, through the listener:
//
//     auto builder = ConfigurationBuilder::Instance(PurchasingModule::Instance());
//     builder->AddProduct("coins_small", ProductType::Consumable);
//     Purchasing::Initialize(listener, builder);   // may throw when the service refuses at once
//     ...
//     listener.OnInitialized(controller, extensions)  or  listener.OnInitializeFailed(reason, message)
//
// The controller lists the store's products and starts purchases. A bought product arrives in
// ProcessPurchase; a purchase the listener answers with Pending stays with the store and is
// delivered again at the next initialisation, until it is confirmed (ConfirmPendingPurchase).
//
// The service behind this is the sandbox store (SandboxStore.h). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::purchasing {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

enum class PurchaseProcessingResult { Complete, Pending };

// The names as written ("Consumable", "UserCancelled", ...), and back.
const char* Name(ProductType type);
const char* Name(InitializationFailureReason reason);
const char* Name(PurchaseFailureReason reason);
std::optional<ProductType> ParseProductType(std::string_view name);
std::optional<InitializationFailureReason> ParseInitializationFailureReason(std::string_view name);
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name);

struct ProductDefinition {
    std::string id;              // the game's id
    std::string storeSpecificId; // the store's own id; the game's id unless the store says otherwise
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString; // "$0.99"
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // Of the purchase being delivered; empty on a product that is only listed.
    std::string transactionID;
    bool hasReceipt = false;
};

class ProductCollection {
public:
    ProductCollection() = default;
    explicit ProductCollection(std::vector<Product> products) : _all(std::move(products)) { }

    // The product with this game id, or null.
    const Product* WithID(std::string_view id) const;
    const std::vector<Product>& all() const { return _all; }

private:
    std::vector<Product> _all;
};

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

// A purchase to process: a copy of the product carrying the transaction.
struct PurchaseEvent {
    Product purchasedProduct;
};

class StoreController {
public:
    virtual ~StoreController() = default;
    virtual const ProductCollection& products() const = 0;
    // The answer comes through the listener: ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const Product& product) = 0;
    // Finishes a purchase answered with Pending (the product as delivered, with its transaction).
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// A store's restore of earlier purchases.
class RestoreExtension {
public:
    virtual ~RestoreExtension() = default;
    // Asks the store to deliver again what was bought; restored purchases arrive through
    // ProcessPurchase before the callback, which hears (whether the request went through,
    // error text).
    virtual void RestoreTransactions(std::function<void(bool, const std::string&)> callback) = 0;
};

class AppleExtensions : public RestoreExtension {};

class ExtensionProvider {
public:
    virtual ~ExtensionProvider() = default;
    // Null where the store is not Apple's.
    virtual AppleExtensions* GetAppleExtensions() = 0;
    // The store's restore where it has one: Apple's; a store of another platform may offer its
    // own. Null where there is none.
    virtual RestoreExtension* GetRestoreExtension() { return GetAppleExtensions(); }
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(std::shared_ptr<StoreController> controller,
                               std::shared_ptr<ExtensionProvider> extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) = 0;
    virtual void OnPurchaseFailed(const Product* product, PurchaseFailureReason reason) = 0;
    virtual void OnPurchaseFailed(const Product* product, const PurchaseFailureDescription& failure) = 0;
};

// The module of the platform's default store.
class PurchasingModule {
public:
    static std::shared_ptr<PurchasingModule> Instance();
};

class ConfigurationBuilder {
public:
    static std::shared_ptr<ConfigurationBuilder> Instance(std::shared_ptr<PurchasingModule> module);

    ConfigurationBuilder& AddProduct(std::string id, ProductType type);
    const std::vector<ProductDefinition>& products() const { return _products; }

private:
    std::shared_ptr<PurchasingModule> _module;
    std::vector<ProductDefinition> _products;
};

class Purchasing {
public:
    Purchasing() = delete;
    // The listener is held weakly: one that is gone hears nothing. Throws std::runtime_error
    // when the service refuses the call itself.
    static void Initialize(std::weak_ptr<StoreListener> listener, std::shared_ptr<const ConfigurationBuilder> builder);
};

} // namespace sdk::purchasing
