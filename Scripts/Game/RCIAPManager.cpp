/*
 * Brings up the purchasing service, starts purchases and passes delivered ones to whoever credits
 * the coins. Start-up runs as routines that lead to InitializePurchasing; the service answers
 * through OnInitialized, which stores the two static handles IsInitialized tests, so a start call
 * that returns proves nothing yet. A delivered purchase goes from ProcessPurchase to
 * CreditPurchase, which pays it or parks it in _held or _unsaved for Update to finish and confirm.
 * Restoring uses the same path and counts the deliveries made while someone waits in
 * _restoreWaiting.
 */
#include "Game/RCIAPManager.h"

#include "Game/RCGameSettings.h"
#include "Game/Singleton.h"

#include "sdk/services/GameServices.h"

#include "engine/core/FaultPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/PlayerPrefs.h"

#include <algorithm>
#include <utility>
#include <cxxabi.h>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <typeinfo>

namespace purchasing = sdk::purchasing;

namespace {

// Success reports without the extension handle tried again before giving up for the run.
constexpr int MaxIncompleteInitializations = 5;

void Info(const std::string& message) { engine::Log::Info("[RCIAPManager] " + message); }
void Warning(const std::string& message) { engine::Log::Warning("[RCIAPManager] " + message); }
void Error(const std::string& message) { engine::Log::Error("[RCIAPManager] " + message); }

const char* Bool(bool value) { return value ? "True" : "False"; }

// Exceptions carry no stack here; their type is what there is to tell.
std::string StackTrace(const std::exception& e)
{
    // __cxa_demangle returns a malloc'd buffer the caller must free, and sets status to 0 on
    // success. The text is copied before the free; on failure the raw type name is used, and
    // freeing a null pointer does nothing.
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return "(exception of type " + text + ")";
}

// How many credited transaction ids are remembered across runs; a store delivers a purchase
// again only until it hears it confirmed, so the latest few are enough.

[[maybe_unused]] const bool handlesReset = engine::Engine::JoinReset([] {
    // The handles and the instance are static, so they outlive any one manager. Clearing them
    // together makes IsInitialized answer false and keeps a new manager from seeing the previous
    // store.
    RCIAPManager::m_StoreController.reset();
    RCIAPManager::m_StoreExtensionProvider.reset();
    RCIAPManager::instance = nullptr;
});

} // namespace

// --- lifecycle -----------------------------------------------------------------------------

void RCIAPManager::Awake()
{
    // Held by the service without owning this manager, which the engine owns.
    _listener = std::shared_ptr<purchasing::StoreListener>(this, [](purchasing::StoreListener*) { });
    // Only a manager whose registration returns true starts the routine, so one that is turned
    // away begins no second initialisation.
    if (RegisterKeptInstance(instance, this))
        StartRoutine(DelayedInitialization());
}

void RCIAPManager::OnDestroy() { _listener.reset(); }

void RCIAPManager::Update()
{
    // With no subscriber, CreditPurchase would just put each purchase back into _held, frame after
    // frame.
    if (!_held.empty() && !handleSuccessPurchase.empty()) {
        std::vector<Product> held;
        // The list is swapped out because CreditPurchase can call Hold, which appends to _held and
        // could invalidate an iteration over it.
        held.swap(_held);
        for (const Product& product : held) {
            if (!ProductDataForId(product.definition.id)) {
                _held.push_back(product); // nothing says what it pays
                continue;
            }
            // ProcessPurchase already answered Pending for these, so a finished one needs an
            // explicit confirmation. An Unsaved one now sits in _unsaved and is left to the block
            // below.
            if (CreditPurchase(product) == Credit::Saved && m_StoreController)
                m_StoreController->ConfirmPendingPurchase(product);
        }
    }
    if (!_unsaved.empty()) {
        RCGameSettings* settings = RCGameSettings::instance.get();
        // The record is saved whole, so a later good save holds the coins credited before it.
        if (settings && settings->lastSave().ok()) {
            for (const Product& product : _unsaved) {
                // Without a controller the entry is dropped unconfirmed. If the store delivers it
                // again, its recorded id makes CreditPurchase answer Saved, and ProcessPurchase
                // returns Complete without paying twice.
                if (m_StoreController)
                    m_StoreController->ConfirmPendingPurchase(product);
            }
            _unsaved.clear();
        }
    }
}

// --- initialisation ------------------------------------------------------------------------

bool RCIAPManager::IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }

// Awake, EnsureInitialized and ForceInitializationRetry all start this, so several may be waiting
// at once. The test comes after the waits to catch a store that came up meanwhile.
engine::Routine RCIAPManager::DelayedInitialization()
{
    co_await engine::NextFrame();
    co_await engine::WaitForSeconds(2);
    Info("Starting delayed initialization...");
    if (IsInitialized()) {
        Info("Already initialized, skipping...");
        co_return;
    }

    // The game-services core, when the build has one.
    bool settle = false;
    // Set just before the call, so the handler can tell a failed lookup from a failed start; only
    // after the second is the one-second pause still taken.
    bool invoked = false;
    try {
        const sdk::services::ReflectedType* core = sdk::services::TypeRegistry::Find(gameServicesTypeName);
        if (!core) {
            Warning("Game services are not available (" + gameServicesTypeName + "), skipping their initialization");
        } else if (const auto* state = core->Property("State")) {
            if ((*state)() != "Initialized") {
                Info("Initializing game services...");
                if (const auto* initialize = core->Method("InitializeAsync")) {
                    invoked = true;
                    (*initialize)(); // not awaited
                    Info("Game services initialization started");
                    settle = true;
                }
            } else {
                Info("Game services already initialized");
                settle = true;
            }
        }
    } catch (const std::exception& e) {
        Error(std::string("Game services failed to initialize: ") + e.what());
        settle = invoked;
    }
    if (settle)
        co_await engine::WaitForSeconds(1);

    // InitializePurchasing logs its own std::exceptions, so one arriving here was thrown outside
    // its try block. A normal return ends the routine even if the store has not answered yet.
    try {
        Loaded();
        co_return;
    } catch (const std::exception& e) {
        Error(std::string("Error during delayed initialization: ") + e.what());
        Error("Stack trace: " + StackTrace(e));
    }
    // The wait and the second attempt stand outside the handler because C++ allows no co_await
    // inside a catch block.
    co_await engine::WaitForSeconds(3);
    try {
        Loaded();
    } catch (const std::exception& e) {
        Error(std::string("Second initialization attempt failed: ") + e.what());
    }
}

// The wait doubles with the count of incomplete reports: the first gives 3 * 1 = 3 s, the third 3
// * 4 = 12 s, the fifth 3 * 16 = 48 s, which the cap on the shift makes the longest. OnInitialized
// raises the count before starting this routine, which keeps the shift from being negative.
engine::Routine RCIAPManager::InitializeAgain()
{
    // Backs off: 3 s, 6 s, 12 s, ...
    co_await engine::WaitForSeconds(3.0f * static_cast<float>(1 << std::min(_incompleteInitializations - 1, 4)));
    if (IsInitialized())
        co_return;
    Info("Initializing purchasing again...");
    InitializePurchasing(products);
}

// The common step of DelayedInitialization, InitializationAttempts and PurchaseRetry. It also
// returns normally when it did nothing, so callers that need the result poll IsInitialized.
void RCIAPManager::Loaded()
{
    if (IsInitialized()) {
        Info("Purchasing is already initialized");
        return;
    }
    if (products.empty()) {
        Warning("No products available for initialization");
        return;
    }
    Info("Starting purchasing initialization...");
    InitializePurchasing(products);
}

void RCIAPManager::InitializePurchasing(const std::vector<std::shared_ptr<const RCIAPProduct>>& list)
{
    if (IsInitialized()) {
        Info("Purchasing is already initialized");
        return;
    }
    try {
        Info("Building purchasing configuration...");
        std::shared_ptr<purchasing::ConfigurationBuilder> builder =
            purchasing::ConfigurationBuilder::Instance(purchasing::PurchasingModule::Instance());
        if (list.empty()) {
            Warning("No valid products to add");
            return;
        }
        for (const auto& product : list) {
            // A null asset or one without an id is skipped, so one bad entry does not keep the
            // rest of the catalogue from being registered.
            if (!product || product->productId.empty()) {
                Warning("Skipping invalid product");
                continue;
            }
            Info("Adding product: " + product->productId);
            builder->AddProduct(product->productId, product->type);
        }
        Info("Initializing purchasing with the detailed store listener...");
        if (!builder) {
            Error("Builder is null, cannot initialize");
            return;
        }
        try {
            // The outcome arrives through OnInitialized or OnInitializeFailed; the handler below
            // covers only an exception from the call itself.
            purchasing::Purchasing::Initialize(_listener, builder);
            Info("Purchasing initialization call completed");
        } catch (const std::exception& e) {
            Error(std::string("Purchasing initialization failed: ") + e.what());
            Error("Init stack trace: " + StackTrace(e));
            // The filled builder is handed over, so the retry need not register the products
            // again.
            StartRoutine(RetryInitialization(builder));
        }
    } catch (const std::exception& e) {
        Error(std::string("Error initializing purchasing: ") + e.what());
        Error("Stack trace: " + StackTrace(e));
    }
}

// The builder is taken by value so that the coroutine keeps it alive through the wait, after
// InitializePurchasing has returned. There is one try: a further exception is only logged.
engine::Routine RCIAPManager::RetryInitialization(std::shared_ptr<const purchasing::ConfigurationBuilder> builder)
{
    Info("Retrying initialization in 3 seconds...");
    co_await engine::WaitForSeconds(3);
    if (IsInitialized() || !builder)
        co_return;
    Info("Retrying purchasing initialization...");
    try {
        purchasing::Purchasing::Initialize(_listener, builder);
    } catch (const std::exception& e) {
        Error(std::string("Retry initialization failed: ") + e.what());
    }
}

void RCIAPManager::OnInitialized(std::shared_ptr<purchasing::StoreController> controller,
                                 std::shared_ptr<purchasing::ExtensionProvider> extensions)
{
    try {
        Info("OnInitialized called by the purchasing service");
        // Returns before touching the handles, so a pair stored earlier stays in use.
        if (!controller) {
            Error("OnInitialized called with null controller");
            return;
        }
        if (!extensions) {
            // Half a store: the controller alone is never "initialized", and keeping it would
            // make every later attempt think it is, so purchasing stayed dead for the run.
            Warning("OnInitialized called with null extensions; purchasing is initialised again");
            // The count below rises before it is compared: with a limit of 5, the first five
            // incomplete reports each schedule another try and the sixth gives up.
            m_StoreController.reset();
            m_StoreExtensionProvider.reset();
            if (++_incompleteInitializations <= MaxIncompleteInitializations)
                StartRoutine(InitializeAgain());
            else
                Error("The purchasing service keeps answering without its extensions; giving up for this run");
            return;
        }
        // A complete pair ends the streak, so a later incomplete report starts the back-off at 3 s
        // again.
        _incompleteInitializations = 0;
        m_StoreController = std::move(controller);
        m_StoreExtensionProvider = std::move(extensions);
        Info("Purchasing initialized successfully");
        // The collection is a member of the controller here, never missing.
        const auto& all = m_StoreController->products().all();
        std::ostringstream count;
        count << all.size();
        Info("Available products: " + count.str());
        for (const Product& product : all)
            Info("Product: " + product.definition.id + ", Available: " + Bool(product.availableToPurchase));
    } catch (const std::exception& e) {
        Error(std::string("Error in OnInitialized: ") + e.what());
        Error("OnInitialized stack trace: " + StackTrace(e));
    }
}

// Drops a pair that worked before as well, so Purchase then takes its uninitialised branch. No
// retry is started from here.
void RCIAPManager::OnInitializeFailed(purchasing::InitializationFailureReason reason)
{
    Error(std::string("Purchasing initialization failed: ") + purchasing::Name(reason));
    m_StoreController.reset();
    m_StoreExtensionProvider.reset();
}

void RCIAPManager::OnInitializeFailed(purchasing::InitializationFailureReason reason, const std::string& message)
{
    Error(std::string("Purchasing initialization failed: ") + purchasing::Name(reason) + " - " + message);
    m_StoreController.reset();
    m_StoreExtensionProvider.reset();
}

void RCIAPManager::InitializeWithRetry(int retryCount)
{
    if (IsInitialized()) {
        Info("Already initialized");
        return;
    }
    StartRoutine(InitializationAttempts(retryCount));
}

// An unanswered attempt costs about 5 s of polling plus the 1 s pause, so three of them take about
// 18 s; an attempt that throws skips the polling. A retryCount of 0 or less runs no attempt and
// logs the final error at once.
engine::Routine RCIAPManager::InitializationAttempts(int retryCount)
{
    for (int attempt = 1; attempt <= retryCount; ++attempt) {
        Info("Initialization attempt " + std::to_string(attempt) + "/" + std::to_string(retryCount));
        bool threw = false;
        try {
            Loaded();
        } catch (const std::exception& e) {
            Error("Initialization attempt " + std::to_string(attempt) + " error: " + e.what());
            threw = true;
        }
        if (!threw) {
            // Polled every 0.1 s for 5 s, counted in tenths so that the sum is exact.
            for (int tenths = 0; tenths < 50 && !IsInitialized(); ++tenths)
                co_await engine::WaitForSeconds(0.1);
            if (IsInitialized()) {
                Info("Initialization successful");
                co_return;
            }
            Warning("Initialization attempt " + std::to_string(attempt) + " failed");
        }
        co_await engine::WaitForSeconds(1);
    }
    Error("Failed to initialize after all retry attempts");
}

void RCIAPManager::EnsureInitialized()
{
    if (IsInitialized()) {
        Info("Already initialized");
        return;
    }
    Info("Ensuring initialization...");
    StartRoutine(DelayedInitialization());
}

// Unlike EnsureInitialized it starts the routine without asking first, but DelayedInitialization
// still stops after its 2 s wait if the store is up. Existing handles are kept.
void RCIAPManager::ForceInitializationRetry()
{
    Info("Forcing initialization retry...");
    StartRoutine(DelayedInitialization());
}

// --- purchases -----------------------------------------------------------------------------

void RCIAPManager::Purchase(const std::string& productId)
{
    try {
        if (productId.empty()) {
            Error("Cannot purchase: Product ID is null or empty");
            return;
        }
        if (IsInitialized()) {
            // An id the store's collection does not know and a product it will not sell end in the
            // same warning, and neither starts a retry.
            const Product* product = m_StoreController->products().WithID(productId);
            if (product && product->availableToPurchase) {
                Info("Initiating purchase for: " + productId);
                // This only starts the purchase; its result comes back through ProcessPurchase or
                // OnPurchaseFailed.
                m_StoreController->InitiatePurchase(*product);
            } else {
                Warning("Product " + productId + " is not available for purchase");
            }
            return;
        }
        Error("Cannot purchase: purchasing is not initialized");
        if (!products.empty()) {
            Warning("Attempting to initialize purchasing before the purchase...");
            StartRoutine(PurchaseRetry(productId));
        } else {
            Error("Cannot purchase: No products available for initialization");
        }
    } catch (const std::exception& e) {
        Error(std::string("Error during purchase: ") + e.what());
    }
}

// The id is taken by value because the caller's string may be gone when the coroutine resumes.
engine::Routine RCIAPManager::PurchaseRetry(std::string productId)
{
    Info("Retrying initialization for purchase...");
    Loaded();
    // Tested at 0, 0.5, ... 10.0 s, counted in halves so that the sum is exact.
    for (int halves = 0;; ++halves) {
        if (IsInitialized()) {
            Info("Initialization successful, retrying purchase...");
            // Purchase now takes its initialised branch, so it cannot start another PurchaseRetry.
            Purchase(productId);
            co_return;
        }
        // Values 0 to 20 make 21 tests with 20 waits of 0.5 s between them. The limit is checked
        // after the test, so a store that answers during the last wait still counts.
        if (halves >= 20) {
            Error("Purchasing failed to initialize within the timeout period");
            co_return;
        }
        co_await engine::WaitForSeconds(0.5);
    }
}

purchasing::PurchaseProcessingResult RCIAPManager::ProcessPurchase(const purchasing::PurchaseEvent& purchase)
{
    const std::string& transaction = purchase.purchasedProduct.transactionID;
    // Has to be asked before CreditPurchase, which records the id and would make a new purchase
    // look old. An empty id cannot be recognised and counts as fresh.
    const bool fresh = transaction.empty() || !WasCredited(transaction);
    // Complete only once the coins are credited and saved; otherwise the store keeps it.
    const Credit credit = CreditPurchase(purchase.purchasedProduct);
    // Held and Unsaved purchases count too, so the number tells what the store brought, not what
    // is already on disk.
    if (restoring() && fresh)
        ++_restored;
    return credit == Credit::Saved ? purchasing::PurchaseProcessingResult::Complete
                                   : purchasing::PurchaseProcessingResult::Pending;
}

RCIAPManager::Credit RCIAPManager::CreditPurchase(const Product& product)
{
    const std::string& transaction = product.transactionID;
    if (!transaction.empty() && WasCredited(transaction)) {
        // Credited does not mean saved: a repeat of a purchase whose save failed must still answer
        // Unsaved, or the store would be told Complete while the coins exist only in memory.
        const bool unsaved = std::any_of(_unsaved.begin(), _unsaved.end(),
                                         [&](const Product& p) { return p.transactionID == transaction; });
        Info("Purchase " + transaction + " was credited before");
        return unsaved ? Credit::Unsaved : Credit::Saved;
    }
    const RCIAPProduct* data = ProductDataForId(product.definition.id);
    if (!data) {
        Warning("No product data for " + product.definition.id + "; the purchase stays pending");
        Hold(product);
        return Credit::Held;
    }
    // Checked before the id is recorded. An id marked as credited with nobody there to pay it
    // would be stopped by WasCredited on each later try, and the coins would be lost.
    if (handleSuccessPurchase.empty()) {
        Info("Nobody credits purchases yet; " + product.definition.id + " stays pending");
        Hold(product);
        return Credit::Held;
    }
    // Recorded whatever the save brings, so a repeat delivery in this run is not paid again even
    // after a failed save.
    if (!transaction.empty())
        _credited.insert(transaction);
    // The bank pays the coins and records the transaction as credited in the same save.
    handleSuccessPurchase.Raise(product, data);
    engine::FaultPoint::Reach("purchase: credited in memory");

    RCGameSettings* settings = RCGameSettings::instance.get();
    // A missing settings holder is turned into a failed save, so the purchase takes the _unsaved
    // route instead of being confirmed.
    const SaveResult saved = settings ? settings->Flush() : SaveResult{SaveError::IoError, "no settings holder"};
    if (saved.ok()) {
        engine::FaultPoint::Reach("purchase: saved");
        return Credit::Saved;
    }
    Error("The coins of " + product.definition.id + " are not saved yet (" + saved.message +
          "); the purchase stays pending");
    _unsaved.push_back(product);
    return Credit::Unsaved;
}

// The store may deliver a pending purchase again, so the list is searched first; otherwise
// heldPurchases would count it twice. Transaction and product id must both match.
void RCIAPManager::Hold(const Product& product)
{
    const bool known = std::any_of(_held.begin(), _held.end(), [&](const Product& p) {
        return p.transactionID == product.transactionID && p.definition.id == product.definition.id;
    });
    if (!known)
        _held.push_back(product);
}

bool RCIAPManager::WasCredited(const std::string& transaction) const
{
    // The set in memory is asked first; it also knows ids whose save has failed.
    if (_credited.contains(transaction))
        return true;
    if (const RCGameSettings* settings = RCGameSettings::instance.get(); settings && settings->Credited(transaction))
        return true;
    // Purchases an earlier version of the game credited were listed in the key-value store.
    std::istringstream saved(engine::PlayerPrefs::GetString(CreditedKey));
    // The stored text holds one id per line and whole lines are compared, so an id that merely
    // begins like another does not match.
    for (std::string id; std::getline(saved, id);)
        if (id == transaction)
            return true;
    return false;
}

// Subscribers must accept null for both arguments: the product may be missing, and the data is
// null then and also when no configured asset has the product's id.
void RCIAPManager::OnPurchaseFailed(const Product* product, const purchasing::PurchaseFailureDescription& failure)
{
    const RCIAPProduct* data = product ? ProductDataForId(product->definition.id) : nullptr;
    if (!handleFaliedPurchase.empty())
        handleFaliedPurchase.Raise(product, data);
    engine::Log::Info(std::string("FAILED. Product: '") + (product ? product->definition.storeSpecificId : "") +
                      "', PurchaseFailureReason: " + purchasing::Name(failure.reason) + ", Message: " + failure.message);
}

// Raises the same event with the same arguments as the overload above, so subscribers never
// receive the reason; it goes to the log alone.
void RCIAPManager::OnPurchaseFailed(const Product* product, purchasing::PurchaseFailureReason reason)
{
    const RCIAPProduct* data = product ? ProductDataForId(product->definition.id) : nullptr;
    if (!handleFaliedPurchase.empty())
        handleFaliedPurchase.Raise(product, data);
    engine::Log::Info(std::string("FAILED. Product: '") + (product ? product->definition.storeSpecificId : "") +
                      "', PurchaseFailureReason: " + purchasing::Name(reason));
}

void RCIAPManager::RestorePurchases(std::function<void(const RestoreOutcome&)> done)
{
    // Read before the push, because the queue doubles as the restoring() flag. A null callback is
    // stored as an empty lambda, which keeps the flag set and spares FinishRestore a check.
    const bool first = _restoreWaiting.empty();
    _restoreWaiting.push_back(done ? std::move(done) : [](const RestoreOutcome&) {});
    if (!first)
        return;
    purchasing::RestoreExtension* restore =
        IsInitialized() && m_StoreExtensionProvider ? m_StoreExtensionProvider->GetRestoreExtension() : nullptr;
    // On this path the callback runs before RestorePurchases returns.
    if (!restore) {
        FinishRestore({.error = IsInitialized() ? "this store has no restore" : "the store is not available"});
        return;
    }
    // Zeroed before the store is asked, since purchases may reach ProcessPurchase while the call
    // is still running.
    _restored = 0;
    // The answer may come after this manager is gone, so the callback keeps a Ref and tests it
    // instead of capturing this.
    const engine::Ref<RCIAPManager> self(this);
    restore->RestoreTransactions([self](bool result, const std::string& error) {
        engine::Log::Info(std::string("RestorePurchases continuing: ") + Bool(result) +
                          ". If no further messages, no purchases available to restore.");
        if (!error.empty())
            engine::Log::Error("RestorePurchases error: " + error);
        RCIAPManager* manager = self.get();
        if (!manager)
            return;
        using Result = RestoreOutcome::Result;
        // The count separates the two successes: with a true result, two fresh deliveries give
        // Restored with purchases = 2, and none gives NothingToRestore. An error text beside a
        // true result is logged but does not make it a failure.
        if (!result)
            manager->FinishRestore({.error = error.empty() ? "the store refused" : error});
        else if (manager->_restored > 0)
            manager->FinishRestore({.result = Result::Restored, .purchases = manager->_restored, .error = ""});
        else
            manager->FinishRestore({.result = Result::NothingToRestore, .purchases = 0, .error = ""});
    });
}

// Emptying the queue also ends restoring(), so a request made inside a callback counts as the
// first and starts a new restore. Appending to the vector being walked could invalidate the loop.
void RCIAPManager::FinishRestore(RestoreOutcome outcome)
{
    // Taken out first: a listener may ask again.
    auto waiting = std::exchange(_restoreWaiting, {});
    for (auto& done : waiting)
        done(outcome);
}

// --- queries -------------------------------------------------------------------------------

bool RCIAPManager::IsReadyForUserPurchases()
{
    // All three are read before the test, so the log can show the state of each and not just the
    // first that failed.
    const bool hasInstance = static_cast<bool>(instance);
    const bool initialized = IsInitialized();
    const bool configured = AreProductsConfigured();
    if (hasInstance && initialized && configured)
        return true;
    Info("Not ready for user purchases:");
    engine::Log::Info(std::string("  - Instance: ") + (hasInstance ? "OK" : "NULL"));
    engine::Log::Info(std::string("  - Initialized: ") + Bool(initialized));
    engine::Log::Info(std::string("  - Products configured: ") + Bool(configured));
    return false;
}

std::string RCIAPManager::GetInitializationStatus() const
{
    return IsInitialized() ? "Purchasing service is ready" : "Purchasing service is not initialized";
}

std::string RCIAPManager::GetDetailedStatus() const
{
    std::string s = "[RCIAPManager Status]\n";
    s += std::string("Instance: ") + (instance ? "Available" : "Null") + "\n";
    s += std::string("Products configured: ") + Bool(!products.empty()) + " (" + std::to_string(products.size()) +
         " items)\n";
    s += std::string("Store controller: ") + (m_StoreController ? "Available" : "Null") + "\n";
    s += std::string("Store extension: ") + (m_StoreExtensionProvider ? "Available" : "Null") + "\n";
    s += std::string("Initialized: ") + Bool(IsInitialized()) + "\n";
    // Repeats IsInitialized, whereas IsReadyForUserPurchases also asks for an instance and
    // configured products.
    s += std::string("Ready for purchase: ") + Bool(IsInitialized()) + "\n";
    s += "Product details:\n";
    for (std::size_t i = 0; i < products.size(); ++i) {
        const auto& p = products[i];
        s += "  " + std::to_string(i + 1) + ". ID: " + (p ? p->productId : "") +
             ", Type: " + (p ? purchasing::Name(p->type) : "") + "\n";
    }
    return s;
}

// The pointer comes from the controller's own collection, so it must not be kept beyond a reset of
// that handle.
const RCIAPManager::Product* RCIAPManager::ProductForId(const std::string& productId) const
{
    return m_StoreController ? m_StoreController->products().WithID(productId) : nullptr;
}

// An empty optional means the store is down or does not know the id, which differs from a product
// with an empty price text. Title and description below return an empty string for both.
std::optional<std::string> RCIAPManager::PriceForProductId(const std::string& productId) const
{
    if (const Product* product = ProductForId(productId))
        return product->metadata.localizedPriceString;
    return std::nullopt;
}

std::string RCIAPManager::TitleForProductId(const std::string& productId) const
{
    const Product* product = ProductForId(productId);
    return product ? product->metadata.localizedTitle : std::string();
}

std::string RCIAPManager::DescriptionForProductId(const std::string& productId) const
{
    const Product* product = ProductForId(productId);
    return product ? product->metadata.localizedDescription : std::string();
}

// Searches the configured assets, not the store, so it also works before initialisation. The first
// match wins if an id is repeated, and the returned pointer is borrowed from the list's shared
// pointer.
const RCIAPProduct* RCIAPManager::ProductDataForId(const std::string& productId) const
{
    for (const auto& product : products)
        if (product && product->productId == productId)
            return product.get();
    return nullptr;
}
