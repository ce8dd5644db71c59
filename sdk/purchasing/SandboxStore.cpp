/*
 * Plays a store: answers initialisation, sells through the purchase sheet and remembers sales the
 * game has not finished. Initialisation turns the registered definitions and the installed
 * catalogue into a controller, hands it to the listener and then delivers what is owed. A sale is
 * put in the pending file before the listener hears of it, and leaves it on a Complete answer or a
 * confirmation. Catalogue, failure counters, pending list and open sheet share one state without a
 * lock, so calls belong on the main thread. The catalogue has to be installed before the
 * initialisation answer is due.
 */
#include "sdk/purchasing/SandboxStore.h"

#include "sdk/SandboxFiles.h"
#include "sdk/SandboxScheduler.h"
#include "sdk/SandboxSettings.h"
#include "sdk/purchasing/PurchaseSheet.h"

#include "engine/core/Engine.h"
#include "engine/core/FaultPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"

#include "engine/core/JsonReader.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>

namespace sdk::purchasing {

namespace {

using nlohmann::json;

constexpr const char* Prefix = "[SandboxStore] ";

// The "purchasing" section of the settings file, each field checked on its own.
struct Settings {
    double initDelay = SandboxStore::DefaultInitDelay;
    // How many Initialize calls throw before one is let through: with 2, the first and second
    // throw and the third goes on.
    int initThrows = 0;
    std::vector<InitializationFailureReason> initFailures;
    // Set when the settings give one reason instead of a list; initFailures then holds just that
    // reason and is not used up.
    bool failEveryInit = false;
    std::optional<PurchaseFailureReason> purchaseFailure;
    // Ids that are listed with their metadata but marked as not available to purchase.
    std::set<std::string> unavailable;
    std::optional<std::string> restoreFailure;
    double restoreDelay = SandboxStore::DefaultRestoreDelay;
};

// Only reports. The default stands because the caller leaves the field of Settings as it was
// initialised.
void BadField(const char* field, const std::string& problem)
{
    engine::Log::Warning(std::string(Prefix) + SandboxSettings::FileName + ": purchasing." + field + ": " + problem +
                         "; using its default");
}

// Runs again for each initialisation, each Buy click that counts and each restore, so every such
// operation works with the values read at its own start. One bad field does not affect the others.
Settings ReadSettings()
{
    Settings s;
    const json section = SandboxSettings::Section("purchasing");
    if (auto it = section.find("initDelay"); it != section.end()) {
        if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 3600)
            s.initDelay = it->get<double>();
        else
            BadField("initDelay", "not a number of seconds from 0 to 3600");
    }
    if (auto it = section.find("initThrows"); it != section.end()) {
        // The range is tested on the wide type before the value is narrowed to int, so a huge
        // number is refused rather than cut down.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 1000000)
            s.initThrows = it->get<int>();
        else
            BadField("initThrows", "not a count of zero or more");
    }
    if (auto it = section.find("initFailures"); it != section.end()) {
        const auto one = [](const json& item) -> std::optional<InitializationFailureReason> {
            return item.is_string() ? ParseInitializationFailureReason(item.get<std::string>()) : std::nullopt;
        };
        // The string "AppNotKnown" fails every initialisation, while the list ["AppNotKnown"]
        // fails one and lets the next succeed.
        if (it->is_string() && one(*it)) {
            s.initFailures = {*one(*it)};
            s.failEveryInit = true;
        } else if (it->is_array() && std::all_of(it->begin(), it->end(), [&](const json& i) { return one(i).has_value(); })) {
            // Reached only when each item is a known reason, so one misspelt name drops the whole
            // list. An empty list passes too and injects nothing.
            for (const json& item : *it)
                s.initFailures.push_back(*one(item));
        } else {
            BadField("initFailures", "not a failure reason or a list of them");
        }
    }
    // An explicit null counts as not set and gives no warning.
    if (auto it = section.find("purchaseFailure"); it != section.end() && !it->is_null()) {
        if (auto reason = it->is_string() ? ParsePurchaseFailureReason(it->get<std::string>()) : std::nullopt)
            s.purchaseFailure = reason;
        else
            BadField("purchaseFailure", "not a purchase failure reason");
    }
    if (auto it = section.find("unavailableProducts"); it != section.end()) {
        if (it->is_array() && std::all_of(it->begin(), it->end(), [](const json& i) { return i.is_string(); }))
            for (const json& item : *it)
                s.unavailable.insert(item.get<std::string>());
        else
            BadField("unavailableProducts", "not a list of product ids");
    }
    if (auto it = section.find("restoreFailure"); it != section.end() && !it->is_null()) {
        if (it->is_string() && !it->get<std::string>().empty())
            s.restoreFailure = it->get<std::string>();
        else
            BadField("restoreFailure", "not an error text");
    }
    if (auto it = section.find("restoreDelay"); it != section.end()) {
        if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 3600)
            s.restoreDelay = it->get<double>();
        else
            BadField("restoreDelay", "not a number of seconds from 0 to 3600");
    }
    return s;
}

// One sale the game has not finished. The transaction is the key it is removed by; the product is
// the game's id, looked up again at delivery because no product details are stored.
struct PendingEntry {
    std::string transaction;
    std::string product;
};

class Controller;

// The purchase in progress. The strong pointer keeps the controller alive while its sheet is open,
// even if the game has let go of it.
struct Sheet {
    std::shared_ptr<Controller> controller;
    std::string productId;
    engine::Ref<engine::GameObject> object;
};

struct State {
    Catalogue catalogue;
    int throwsUsed = 0;
    // Index of the next reason in initFailures; it moves on only when an initialisation takes a
    // reason from the list.
    std::size_t failuresUsed = 0;
    // What the store still owes the game, read from the data folder on first use.
    std::optional<std::vector<PendingEntry>> pending;
    // Turns false when the pending file exists but cannot be read; saving is then skipped, so the
    // file is not overwritten.
    bool pendingWritable = true;
    // One for the whole store, so a second controller cannot open a sheet beside the first one's.
    std::optional<Sheet> sheet;
};

// A local static is built on first use, so it is ready even for code that runs during static
// initialisation.
State& Get()
{
    static State state;
    return state;
}

// The initialiser runs for its side effect of registering the reset. The reset drops the loaded
// pending list but not the file, so the next use reads the file again; the catalogue goes as well
// and must be installed anew.
[[maybe_unused]] const bool storeResets = engine::Engine::JoinReset([] { Get() = State(); });

// --- what the store owes -------------------------------------------------------------------

std::vector<PendingEntry>& Pending()
{
    State& s = Get();
    if (s.pending)
        return *s.pending;
    // Made before the read so that every return below leaves a loaded list, and a failed read is
    // not tried again at each call.
    s.pending.emplace();
    const auto path = DataFile(SandboxStore::PendingFileName);
    const ReadOutcome read = ReadSmallFile(path);
    if (read.missing)
        return *s.pending;
    if (!read.text) {
        // Not ours to replace: the purchases in it may still be owed.
        engine::Log::Error(std::string(Prefix) + read.error + "; pending purchases are kept in memory only");
        s.pendingWritable = false;
        return *s.pending;
    }
    json root;
    try {
        root = engine::ParseJson(*read.text);
    } catch (const engine::JsonError&) {
        // Damaged: moved aside below.
    }
    // A failed parse leaves root null, which takes the same path as a document of the wrong shape.
    const auto list = root.is_object() ? root.find("pending") : root.end();
    bool good = root.is_object() && list != root.end() && list->is_array();
    if (good) {
        for (const json& item : *list) {
            if (!item.is_object() || !item.contains("transaction") || !item.contains("product") ||
                !item["transaction"].is_string() || !item["product"].is_string()) {
                good = false;
                break;
            }
            s.pending->push_back({item["transaction"].get<std::string>(), item["product"].get<std::string>()});
        }
    }
    if (!good) {
        // Entries ahead of the bad one are already in the list. They are dropped too, so memory
        // matches the message logged below.
        s.pending->clear();
        const std::string aside = path.string() + ".damaged";
        engine::Log::Error(std::string(Prefix) + path.string() + " is damaged; it is kept as " + aside +
                           " and the store starts with nothing pending");
        // Moving the file away frees the name: saving stays enabled, and the next sale writes a
        // new file without touching the old contents.
        std::rename(path.c_str(), aside.c_str());
    }
    return *s.pending;
}

// Writes the whole list each time. A failed write is only logged: the sale stays owed in memory
// and goes out again with the next save that works.
void SavePending()
{
    State& s = Get();
    if (!s.pendingWritable || !s.pending)
        return;
    json list = json::array();
    for (const PendingEntry& e : *s.pending)
        list.push_back({{"transaction", e.transaction}, {"product", e.product}});
    const json root{{"pending", list}};
    if (const std::string error = WriteFileDurably(DataFile(SandboxStore::PendingFileName), root.dump(2) + "\n");
        !error.empty())
        engine::Log::Error(std::string(Prefix) + error);
}

// Saves only if something was removed, so confirming the same transaction twice, or an unknown
// one, costs no write.
void Forget(const std::string& transaction)
{
    auto& pending = Pending();
    const auto before = pending.size();
    std::erase_if(pending, [&](const PendingEntry& e) { return e.transaction == transaction; });
    if (pending.size() != before)
        SavePending();
}

std::string NewTransactionId()
{
    // Unique across runs: a confirmed id must never come back for another purchase.
    std::random_device random;
    // The text takes 8 characters for "sandbox-" and 3 times 8 hex digits, 32 in all, plus the
    // closing zero: 33 of the 40.
    char text[40];
    std::snprintf(text, sizeof text, "sandbox-%08x%08x%08x", random(), random(), random());
    return text;
}

// --- the controller the game holds ---------------------------------------------------------

class Controller final : public StoreController, public std::enable_shared_from_this<Controller> {
public:
    Controller(std::vector<Product> products, std::weak_ptr<StoreListener> listener)
        : _products(std::move(products)), _listener(std::move(listener))
    {
    }

    const ProductCollection& products() const override { return _products; }

    void InitiatePurchase(const Product& wanted) override
    {
        // Looked up by id because the store's own listing decides what is for sale, not the flags
        // on the caller's copy.
        const Product* product = _products.WithID(wanted.definition.id);
        State& s = Get();
        // Tested before the product, so during an open purchase even an unknown product is
        // answered with ExistingPurchasePending.
        if (s.sheet) {
            Fail(product ? product : &wanted, PurchaseFailureReason::ExistingPurchasePending,
                 "Another purchase is in progress");
            return;
        }
        if (!product || !product->availableToPurchase) {
            Fail(product ? product : &wanted, PurchaseFailureReason::ProductUnavailable,
                 "The store does not sell " + wanted.definition.id);
            return;
        }
        auto self = shared_from_this();
        const std::string id = product->definition.id;
        // The closure holds the controller strongly and the id by value, so it does not depend on
        // the caller's product outliving this call.
        engine::GameObject* sheet = detail::OpenPurchaseSheet(*product, [self, id](bool buy) { self->Answer(id, buy); });
        s.sheet = Sheet{self, id, sheet};
    }

    void ConfirmPendingPurchase(const Product& product) override
    {
        // A product that is only listed has no transaction, and there is nothing to confirm.
        if (!product.transactionID.empty())
            Forget(product.transactionID);
    }

    // Hands every purchase still owed to the listener, after a successful initialisation.
    void DeliverPending()
    {
        // Works on a copy, because a Complete answer or a confirmation inside ProcessPurchase
        // erases from the stored list while this loop runs.
        const std::vector<PendingEntry> owed = Pending();
        for (const PendingEntry& entry : owed) {
            const Product* product = _products.WithID(entry.product);
            if (!product)
                continue; // not registered this time: it waits for an initialisation that has it
            // Availability is not asked: a purchase already made is delivered even if its product
            // is no longer for sale.
            Deliver(*product, entry.transaction);
        }
    }

private:
    // Ends the open purchase. Cancel and an injected failure record nothing and are answered
    // through Fail; a successful Buy is recorded first and then delivered within this call.
    void Answer(const std::string& id, bool buy)
    {
        State& s = Get();
        // Only the first click counts: the sheet is on its way out after it.
        if (!s.sheet || s.sheet->controller.get() != this)
            return;
        detail::ClosePurchaseSheet(s.sheet->object.get());
        // Cleared before the listener is called, so a listener that starts another purchase from
        // ProcessPurchase is not refused because of this one.
        s.sheet.reset();
        const Product* product = _products.WithID(id);
        if (!product)
            return;
        if (!buy) {
            Fail(product, PurchaseFailureReason::UserCancelled, "The player cancelled the purchase");
            return;
        }
        if (const auto failure = ReadSettings().purchaseFailure) {
            Fail(product, *failure, std::string("Sandbox store: the purchase ended in ") + Name(*failure));
            return;
        }
        // The store keeps the sale before it tells the game, as a real one does.
        const std::string transaction = NewTransactionId();
        engine::FaultPoint::Reach("store: Buy pressed");
        // Recording comes before delivery so that a sale written to the file survives a stop at a
        // later step and is delivered at the next initialisation that lists its product.
        Pending().push_back({transaction, id});
        SavePending();
        engine::FaultPoint::Reach("store: sale recorded");
        Deliver(*product, transaction);
    }

    // Delivers a copy of the listed product with the transaction filled in. The listener can see
    // the same transaction more than once, for instance when the app stops after ProcessPurchase
    // but before the entry is forgotten, so it should recognise ids it has already handled.
    void Deliver(const Product& product, const std::string& transaction)
    {
        auto listener = _listener.lock();
        if (!listener)
            return; // still owed: delivered at the next initialisation
        PurchaseEvent purchase{product};
        purchase.purchasedProduct.transactionID = transaction;
        purchase.purchasedProduct.hasReceipt = true;
        // On Pending the entry stays until ConfirmPendingPurchase, and until then each
        // initialisation or restore that reaches it delivers it again.
        if (listener->ProcessPurchase(purchase) == PurchaseProcessingResult::Complete) {
            engine::FaultPoint::Reach("store: told Complete");
            Forget(transaction);
            engine::FaultPoint::Reach("store: sale finished");
        }
    }

    void Fail(const Product* product, PurchaseFailureReason reason, std::string message)
    {
        // A real store answers later, never inside the call.
        const std::weak_ptr<Controller> weak = weak_from_this();
        // Copied because the pointer may refer to the caller's own product, which need not exist
        // when the answer runs.
        const Product copy = *product;
        SandboxScheduler::After(0, [weak, copy, reason, message] {
            auto self = weak.lock();
            auto listener = self ? self->_listener.lock() : nullptr;
            if (!listener)
                return;
            // The listener gets the listed product where there is one. For an unknown id it gets
            // the copy, which is good only for the duration of the call.
            const Product* listed = self->_products.WithID(copy.definition.id);
            listener->OnPurchaseFailed(listed ? listed : &copy, {copy.definition.id, reason, message});
        });
    }

    ProductCollection _products;
    std::weak_ptr<StoreListener> _listener;
};

// Provider and restore extension in one object, so the extension pointers it returns live only as
// long as the provider. The weak pointer means that holding the extensions does not keep the
// controller alive.
class Extensions final : public ExtensionProvider, public AppleExtensions {
public:
    explicit Extensions(std::weak_ptr<Controller> controller)
        : _controller(std::move(controller))
    {
    }

    AppleExtensions* GetAppleExtensions() override
    {
        const auto platform = engine::Application::platform();
        return platform == engine::RuntimePlatform::IPhonePlayer || platform == engine::RuntimePlatform::OSXPlayer
                   ? this
                   : nullptr;
    }

    // This store restores on every platform it stands in for.
    RestoreExtension* GetRestoreExtension() override { return this; }

    // Coin packs are consumed once confirmed; what a restore can bring back is a sale the game
    // never confirmed. Those are delivered again, then the answer comes.
    void RestoreTransactions(std::function<void(bool, const std::string&)> callback) override
    {
        const Settings settings = ReadSettings();
        // Captures the controller pointer and the settings rather than this object, so the restore
        // still answers if the extensions are released during the delay.
        SandboxScheduler::After(settings.restoreDelay, [controller = _controller, failure = settings.restoreFailure,
                                                        callback = std::move(callback)] {
            if (failure) {
                if (callback)
                    callback(false, *failure);
                return;
            }
            if (auto self = controller.lock())
                self->DeliverPending();
            // Comes after the deliveries, and also when nothing was owed or the controller is
            // gone: true says that the request went through, not that something was restored.
            if (callback)
                callback(true, "");
        });
    }

private:
    std::weak_ptr<Controller> _controller;
};

// --- initialisation ------------------------------------------------------------------------

void Answer(const std::weak_ptr<StoreListener>& weak, const std::vector<ProductDefinition>& definitions,
            std::optional<InitializationFailureReason> failure, const std::set<std::string>& unavailable)
{
    auto listener = weak.lock();
    if (!listener)
        return;
    if (failure) {
        listener->OnInitializeFailed(*failure, std::string("Sandbox store: initialization failed with ") + Name(*failure));
        return;
    }
    // Read when the answer is due, so a catalogue installed during the delay still counts.
    const Catalogue& catalogue = Get().catalogue;
    std::vector<Product> products;
    bool anyAvailable = false;
    for (const ProductDefinition& definition : definitions) {
        Product product;
        product.definition = definition;
        // A registered product the catalogue lacks stays in the list with empty metadata and
        // unavailable, so the game can still find it by id.
        if (const CatalogueEntry* entry = catalogue.Find(definition.id)) {
            // Filled by position: price text, title, description, currency, price value, in the
            // order ProductMetadata declares them.
            product.metadata = {entry->price, entry->title, entry->description, catalogue.currency, entry->priceValue};
            product.availableToPurchase = !unavailable.contains(definition.id);
        }
        anyAvailable = anyAvailable || product.availableToPurchase;
        products.push_back(std::move(product));
    }
    // One product for sale is enough to succeed. An empty registration also ends here.
    if (!anyAvailable) {
        listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable,
                                     "Sandbox store: none of the configured products is for sale");
        return;
    }
    auto controller = std::make_shared<Controller>(std::move(products), weak);
    // The listener has the controller before the first owed purchase reaches it, so it can confirm
    // from within ProcessPurchase. The local pointer keeps the controller alive through delivery;
    // afterwards the listener has to hold on to it.
    listener->OnInitialized(controller, std::make_shared<Extensions>(controller));
    controller->DeliverPending();
}

} // namespace

// Controllers already handed out keep the metadata they copied; a new catalogue shows from the
// next initialisation answer on.
void SandboxStore::InstallCatalogue(Catalogue catalogue) { Get().catalogue = std::move(catalogue); }

const Catalogue& SandboxStore::catalogue() { return Get().catalogue; }

void SandboxStore::Initialize(std::weak_ptr<StoreListener> listener, std::shared_ptr<const ConfigurationBuilder> builder)
{
    if (!builder)
        throw std::invalid_argument("Sandbox store: initialization without a configuration");
    State& s = Get();
    const Settings settings = ReadSettings();
    // A throwing call stops here and uses up no failure reason. With initThrows 1 and two listed
    // reasons, call one throws, calls two and three fail through the listener, and call four
    // succeeds.
    if (s.throwsUsed < settings.initThrows) {
        ++s.throwsUsed;
        throw std::runtime_error("Sandbox store: the service refused the initialization call (injected)");
    }
    std::optional<InitializationFailureReason> failure;
    if (settings.failEveryInit) {
        // The flag is set only together with exactly one reason, so there is a front element.
        failure = settings.initFailures.front();
    } else if (s.failuresUsed < settings.initFailures.size()) {
        failure = settings.initFailures[s.failuresUsed++];
    }
    // The definitions are copied now, so products added to the builder after this call are not
    // part of the initialisation.
    SandboxScheduler::After(settings.initDelay,
                            [listener = std::move(listener), definitions = builder->products(), failure,
                             unavailable = settings.unavailable] { Answer(listener, definitions, failure, unavailable); });
}

bool SandboxStore::sheetOpen() { return Get().sheet.has_value(); }

std::string SandboxStore::sheetProductId() { return Get().sheet ? Get().sheet->productId : std::string(); }

// May read the pending file, if nothing has loaded the list yet.
std::vector<std::string> SandboxStore::PendingTransactions()
{
    std::vector<std::string> out;
    for (const PendingEntry& e : Pending())
        out.push_back(e.transaction);
    return out;
}

} // namespace sdk::purchasing
