/*
 * Drives the purchase manager against the sandbox store, from the delayed initialisation through
 * buying, crediting, saving and confirming to restores and restarts. A sale goes from the sheet's
 * Buy button to the manager, on to whoever subscribes to its success event, into the saved
 * settings, and then the store is told it is complete; while a step is missing, the sale stays
 * pending and is delivered again. TestBank plays the subscriber, so leaving it out plays a sale
 * that nobody credits. Store behaviour is set by writing sandbox.json, and time passes in exact
 * frames. Engine::Reset destroys the managers and the bank, so StartGame, and a new bank where one
 * is needed, must follow it.
 */
#include "Scripts/Game/GameTestFixture.h"
#include "support/FailingWrites.h"

#include "Game/RCGameSettings.h"
#include "Game/RCIAPManager.h"

#include "sdk/purchasing/SandboxStore.h"
#include "sdk/services/GameServices.h"

#include "engine/ui/Selectable.h"

#include "engine/core/FaultPoint.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace sdkp = sdk::purchasing;
using sdkp::SandboxStore;
using ::testing::Contains;
using ::testing::HasSubstr;

// Stands in for the coin bank: credits the product's coins while enabled.
class TestBank final : public engine::Behaviour {
public:
    // Counts events, not coins, so that a sale announced twice shows even if the balance comes out
    // right.
    int credits = 0;

protected:
    void OnEnable() override
    {
        // Subscribes only if the manager already exists, so a bank has to be spawned after
        // StartGame.
        if (RCIAPManager* manager = RCIAPManager::instance.get())
            manager->handleSuccessPurchase.Subscribe(this, [this](const sdkp::Product& p, const RCIAPProduct* data) {
                ++credits;
                // The transaction id goes along with the coins, which ties the payment to this one
                // sale.
                RCGameSettings::instance->PayPurchase(p.transactionID, data->coins);
            });
    }
    void OnDisable() override
    {
        // The manager may be gone first when the engine is torn down.
        if (RCIAPManager* manager = RCIAPManager::instance.get())
            manager->handleSuccessPurchase.Unsubscribe(this);
    }
};

std::shared_ptr<const RCIAPProduct> Pack(std::string id, Coins coins)
{
    return std::make_shared<const RCIAPProduct>(RCIAPProduct{std::move(id), sdkp::ProductType::Consumable, coins});
}

class RCIAPManagerTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Engine::Reset raises this event, so the catalogue is installed again before a test's
        // next StartGame. The call below covers the engine that is already running.
        _catalogue = engine::Engine::reset().Subscribe([] { InstallCatalogue(); });
        InstallCatalogue();
        StartGame();
    }
    void TearDown() override
    {
        // Taken off before the base class tears the engine down, as the base does with its own
        // subscription.
        engine::Engine::reset().Unsubscribe(_catalogue);
        GameTest::TearDown();
    }

    static void InstallCatalogue()
    {
        SandboxStore::InstallCatalogue(sdkp::ParseCatalogue(R"({"currency": "USD", "products": [
            {"id": "coins_small", "type": "Consumable", "price": "$0.99", "title": "Pouch"},
            {"id": "coins_big", "type": "Consumable", "price": "$9.99", "title": "Chest"}]})",
                                                            "test catalogue"));
    }

    // The persistent managers of the first scene: the settings holder and the purchase manager.
    void StartGame()
    {
        // The settings come first, as paying a purchase goes through their instance.
        settings = Spawn<RCGameSettings>("Settings");
        // The products are set by the configure step and so are in place when the manager wakes.
        manager = Spawn<RCIAPManager>("IAP", [](RCIAPManager& m) { m.products = {Pack("coins_small", 5000), Pack("coins_big", 70000)}; });
    }
    void Restart()
    {
        // Both pointers are dead from here until StartGame sets them again, and so is a bank the
        // test spawned.
        engine::Engine::Reset();
        StartGame();
    }

    void Settings(const std::string& purchasing) const
    {
        // Replaces the whole file, including the consent region that the fixture wrote.
        WriteFile(dataDir / "sandbox.json", "{\"purchasing\": " + purchasing + "}");
    }
    // Frames of 1/16 s, which add up exactly, so that waits end on the frame they name.
    static void WaitSeconds(double seconds)
    {
        // Rounds to whole frames: 1.9 s is 30 frames or 1.875 s, and 3.2 s is 51 frames or 3.1875
        // s. A wait can therefore fall up to 1/32 s short of the time asked for.
        Frames(static_cast<int>(std::lround(seconds * 16)), 1.0 / 16);
    }
    // The delayed initialisation (a frame, 2 s) and the store's 1 s answer.
    void WaitForStore() { WaitSeconds(3.2); }
    static void Press(const char* button)
    {
        // The path runs from the sheet's root object to the button, so it is found only while a
        // sheet is open.
        auto* b = engine::GameObject::Find(std::string(SandboxStore::SheetName) + "/Sheet/Board/" + button);
        ASSERT_NE(b, nullptr);
        // Raises the click directly, without pointer input, so what the handlers do is done when
        // Press returns.
        b->GetComponent<engine::Button>()->onClick.Raise();
    }
    bool Logged(const std::string& line) const
    {
        // Matches whole lines. Messages with a variable part are checked with HasSubstr instead.
        const auto all = log.Messages();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    RCGameSettings* settings = nullptr;
    RCIAPManager* manager = nullptr;
    engine::EventToken _catalogue = 0;
};

TEST_F(RCIAPManagerTest, InitialisesTwoSecondsAfterStartAndASecondManagerGoes)
{
    // A Ref, so that the destruction can be seen: it turns null, where a raw pointer would dangle.
    const engine::Ref<RCIAPManager> copy = Spawn<RCIAPManager>("Copy");
    Step();
    EXPECT_FALSE(copy) << "destroyed";
    EXPECT_EQ(RCIAPManager::instance.get(), manager);

    WaitSeconds(1.9);
    EXPECT_FALSE(Logged("[RCIAPManager] Starting delayed initialization..."));
    // Three more frames, which takes the total past the 2 s mark.
    WaitSeconds(0.2);
    EXPECT_TRUE(Logged("[RCIAPManager] Starting delayed initialization..."));
    EXPECT_THAT(log.Messages(engine::LogType::Warning), Contains(HasSubstr("[RCIAPManager] Game services are not available")));
    EXPECT_TRUE(Logged("[RCIAPManager] Adding product: coins_small"));
    EXPECT_TRUE(Logged("[RCIAPManager] Purchasing initialization call completed"));
    EXPECT_FALSE(manager->IsInitialized()) << "the store answers later";
    WaitSeconds(1.1);
    ASSERT_TRUE(manager->IsInitialized());
    EXPECT_TRUE(Logged("[RCIAPManager] Available products: 2"));
    EXPECT_TRUE(Logged("[RCIAPManager] Product: coins_big, Available: True"));
    EXPECT_EQ(manager->PriceForProductId("coins_big"), "$9.99");
    EXPECT_EQ(manager->PriceForProductId("nothing"), std::nullopt);
    EXPECT_EQ(manager->TitleForProductId("coins_small"), "Pouch");
    EXPECT_EQ(manager->GetInitializationStatus(), "Purchasing service is ready");

    // A failure report at any time takes the handles away.
    manager->OnInitializeFailed(sdkp::InitializationFailureReason::AppNotKnown);
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_TRUE(Logged("[RCIAPManager] Purchasing initialization failed: AppNotKnown"));
}

TEST_F(RCIAPManagerTest, TheGameServicesCoreIsStartedAndGivenASecondWhenPresent)
{
    // SetUp has already started a game without the core, so the engine is reset and the core
    // registered before the game starts again.
    engine::Engine::Reset();
    sdk::services::RegisterSandboxCore();
    StartGame();
    WaitSeconds(2.1);
    EXPECT_TRUE(Logged("[RCIAPManager] Game services initialization started"));
    EXPECT_FALSE(Logged("[RCIAPManager] Starting purchasing initialization...")) << "waits 1 s first";
    WaitSeconds(1.0);
    EXPECT_TRUE(Logged("[RCIAPManager] Starting purchasing initialization..."));
}

TEST_F(RCIAPManagerTest, AServiceThatThrowsIsTriedOnceMoreThreeSecondsLater)
{
    // Still in time although the game is running: the first initialisation starts 2 s after the
    // start.
    Settings(R"({"initThrows": 1})");
    WaitSeconds(2.1);
    EXPECT_THAT(log.Messages(engine::LogType::Error), Contains(HasSubstr("[RCIAPManager] Purchasing initialization failed: ")));
    EXPECT_THAT(log.Messages(engine::LogType::Error), Contains(HasSubstr("[RCIAPManager] Init stack trace: ")));
    EXPECT_TRUE(Logged("[RCIAPManager] Retrying initialization in 3 seconds..."));
    // 46 frames or 2.875 s, just short of the 3 s announced. The three frames after the next check
    // go past them.
    WaitSeconds(2.9);
    EXPECT_FALSE(Logged("[RCIAPManager] Retrying purchasing initialization..."));
    WaitSeconds(0.2);
    EXPECT_TRUE(Logged("[RCIAPManager] Retrying purchasing initialization..."));
    WaitSeconds(1.1);
    EXPECT_TRUE(manager->IsInitialized());
}

TEST_F(RCIAPManagerTest, InvalidProductsAreSkippedOneWarningEachAndTheServiceIsStillAsked)
{
    engine::Engine::Reset();
    settings = Spawn<RCGameSettings>("Settings");
    // The two ways a product can be invalid: no data at all, and data with an empty id.
    manager = Spawn<RCIAPManager>("IAP", [](RCIAPManager& m) { m.products = {nullptr, Pack("", 10)}; });
    WaitForStore();
    const auto messages = log.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "[RCIAPManager] Skipping invalid product"), 2);
    EXPECT_TRUE(Logged("[RCIAPManager] Purchasing initialization call completed"));
    // With both products skipped the service is asked for nothing, and the failure comes from the
    // store, not from the manager.
    EXPECT_THAT(log.Messages(engine::LogType::Error),
                Contains(HasSubstr("[RCIAPManager] Purchasing initialization failed: NoProductsAvailable - ")));
    EXPECT_FALSE(manager->IsInitialized());
}

TEST_F(RCIAPManagerTest, APurchaseBeforeInitialisationWaitsUpToTenSeconds)
{
    struct Case {
        double storeDelay;
        bool buys;
    };
    // The wait looks for the store at intervals, with checks at 9.5 s and 10.0 s. A store that
    // answers at 9.3 s is seen by the first of these; one that answers at 10.2 s comes after the
    // last.
    for (const Case c : {Case{9.3, true}, Case{10.2, false}}) {
        SCOPED_TRACE(c.storeDelay);
        engine::Engine::Reset();
        Settings("{\"initDelay\": " + std::to_string(c.storeDelay) + "}");
        StartGame();
        log.Clear();
        manager->Purchase("coins_small");
        EXPECT_TRUE(Logged("[RCIAPManager] Retrying initialization for purchase..."));
        // 151 frames, one short of the check at 9.5 s. The store with the 9.3 s delay has answered
        // by now, but the sheet opens only at the check.
        WaitSeconds(9.4375);
        EXPECT_FALSE(SandboxStore::sheetOpen());
        WaitSeconds(0.0625); // the check at 9.5 s
        EXPECT_EQ(SandboxStore::sheetOpen(), c.buys);
        EXPECT_EQ(Logged("[RCIAPManager] Initialization successful, retrying purchase..."), c.buys);
        WaitSeconds(0.5); // the check at 10.0 s
        EXPECT_EQ(Logged("[RCIAPManager] Purchasing failed to initialize within the timeout period"), !c.buys);
        // Long enough for the 10.2 s store to answer as well. The manager becomes ready, but the
        // purchase that was given up stays given up.
        WaitSeconds(3);
        EXPECT_TRUE(manager->IsInitialized());
        EXPECT_EQ(SandboxStore::sheetOpen(), c.buys) << "a late store starts no purchase";
    }
}

TEST_F(RCIAPManagerTest, AnIdTheStoreDoesNotOfferStartsNothing)
{
    Settings(R"({"unavailableProducts": ["coins_big"]})");
    WaitForStore();
    ASSERT_TRUE(manager->IsInitialized());
    // Three different refusals: a product that is set up but not on offer, an id unknown to the
    // game, and no id.
    manager->Purchase("coins_big");
    manager->Purchase("coins_unknown");
    manager->Purchase("");
    EXPECT_TRUE(Logged("[RCIAPManager] Product coins_big is not available for purchase"));
    EXPECT_TRUE(Logged("[RCIAPManager] Product coins_unknown is not available for purchase"));
    EXPECT_TRUE(Logged("[RCIAPManager] Cannot purchase: Product ID is null or empty"));
    EXPECT_FALSE(SandboxStore::sheetOpen());
}

TEST_F(RCIAPManagerTest, ReadinessAndStatusSayWhatIsMissingAndEnsureInitializedStartsAgain)
{
    EXPECT_FALSE(manager->IsReadyForUserPurchases());
    const auto messages = log.Messages();
    const std::vector<std::string> expected{"[RCIAPManager] Not ready for user purchases:", "  - Instance: OK",
                                            "  - Initialized: False", "  - Products configured: True"};
    // The four lines must follow one another in this order; other lines may stand before and after
    // them.
    EXPECT_TRUE(std::search(messages.begin(), messages.end(), expected.begin(), expected.end()) != messages.end());
    EXPECT_EQ(manager->GetDetailedStatus(), "[RCIAPManager Status]\n"
                                            "Instance: Available\n"
                                            "Products configured: True (2 items)\n"
                                            "Store controller: Null\n"
                                            "Store extension: Null\n"
                                            "Initialized: False\n"
                                            "Ready for purchase: False\n"
                                            "Product details:\n"
                                            "  1. ID: coins_small, Type: Consumable\n"
                                            "  2. ID: coins_big, Type: Consumable\n");

    // The store never answers the first time; the nudge starts a fresh delayed initialisation.
    Settings(R"({"initFailures": ["PurchasingUnavailable"]})");
    WaitForStore();
    EXPECT_FALSE(manager->IsInitialized());
    log.Clear();
    // The single failure in the list was used up by the first attempt, so the fresh one succeeds.
    manager->EnsureInitialized();
    EXPECT_TRUE(Logged("[RCIAPManager] Ensuring initialization..."));
    WaitForStore();
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_TRUE(manager->IsReadyForUserPurchases());
    log.Clear();
    manager->EnsureInitialized();
    // Compares the whole log, which shows that no second initialisation was started.
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"[RCIAPManager] Already initialized"});
}

TEST_F(RCIAPManagerTest, InitializeWithRetryTriesUntilTheStoreAnswers)
{
    engine::Engine::Reset();
    // Without a delay the store answers quickly, and each of the two failures is used by one
    // attempt. The third attempt, whoever makes it, succeeds.
    Settings(R"({"initDelay": 0, "initFailures": ["AppNotKnown", "AppNotKnown"]})");
    StartGame();
    manager->InitializeWithRetry(3);
    EXPECT_TRUE(Logged("[RCIAPManager] Initialization attempt 1/3"));
    // Attempt 1 takes the first failure at once, and the delayed initialisation takes the second
    // at about 2 s. That leaves none for attempt 2.
    WaitSeconds(4); // the delayed initialisation meets the second failure meanwhile
    EXPECT_FALSE(Logged("[RCIAPManager] Initialization attempt 1 failed")) << "polled for 5 s";
    WaitSeconds(3);
    EXPECT_TRUE(Logged("[RCIAPManager] Initialization attempt 1 failed"));
    WaitSeconds(1.5);
    EXPECT_TRUE(Logged("[RCIAPManager] Initialization attempt 2/3"));
    // Attempt 2 is the store's third call, so two of the three allowed attempts are enough.
    EXPECT_TRUE(Logged("[RCIAPManager] Initialization successful"));
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_FALSE(Logged("[RCIAPManager] Failed to initialize after all retry attempts"));
}

TEST_F(RCIAPManagerTest, ABoughtPackIsCreditedOnceAndSavedBeforeTheStoreHearsComplete)
{
    auto* bank = Spawn<TestBank>("Bank");
    WaitForStore();
    const float before = settings->coins();
    manager->Purchase("coins_small");
    ASSERT_TRUE(SandboxStore::sheetOpen());
    Press("Buy");
    // No frame has passed since the click: crediting, saving and confirming are all done inside
    // it.
    EXPECT_EQ(bank->credits, 1);
    EXPECT_EQ(settings->coins(), before + 5000);
    EXPECT_TRUE(SandboxStore::PendingTransactions().empty()) << "finished with the store";

    // Cancel credits nothing and says why.
    WaitSeconds(0.5);
    manager->Purchase("coins_big");
    Press("Cancel");
    Step();
    EXPECT_EQ(bank->credits, 1);
    EXPECT_EQ(settings->coins(), before + 5000);
    EXPECT_THAT(log.Messages(), Contains(HasSubstr("FAILED. Product: 'coins_big', PurchaseFailureReason: UserCancelled")));

    Restart();
    // Read from the file by a new holder, so the coins were saved and not just held in memory.
    EXPECT_EQ(settings->coins(), before + 5000) << "on disk";
}

TEST_F(RCIAPManagerTest, APurchaseDeliveredTwiceIsPaidOnce)
{
    auto* bank = Spawn<TestBank>("Bank");
    WaitForStore();
    // Built by hand and passed straight to the manager, so that the test can choose the
    // transaction id and deliver the same sale as often as it likes.
    sdkp::PurchaseEvent purchase{*manager->ProductForId("coins_small")};
    purchase.purchasedProduct.transactionID = "t-1";
    EXPECT_EQ(manager->ProcessPurchase(purchase), sdkp::PurchaseProcessingResult::Complete);
    // The repeat is answered with Complete as well, since Pending would make the store deliver a
    // paid sale again and again.
    EXPECT_EQ(manager->ProcessPurchase(purchase), sdkp::PurchaseProcessingResult::Complete);
    EXPECT_EQ(bank->credits, 1);

    // Also after a restart, when the store did not hear the confirmation.
    Restart();
    bank = Spawn<TestBank>("Bank");
    WaitForStore();
    // The manager and the settings are new objects, so "t-1" can be known as paid only from what
    // was saved.
    EXPECT_EQ(manager->ProcessPurchase(purchase), sdkp::PurchaseProcessingResult::Complete);
    EXPECT_EQ(bank->credits, 0);

    // A product the game has no data for is kept, not finished.
    sdkp::PurchaseEvent unknown{purchase.purchasedProduct};
    unknown.purchasedProduct.definition.id = "coins_gone";
    // A fresh id, so that the answer comes from the missing product data and not from a payment
    // already made.
    unknown.purchasedProduct.transactionID = "t-2";
    EXPECT_EQ(manager->ProcessPurchase(unknown), sdkp::PurchaseProcessingResult::Pending);
    EXPECT_EQ(bank->credits, 0);
}

TEST_F(RCIAPManagerTest, APurchaseWithNobodyCreditingIsPaidWhenSomeoneListensAlsoAfterARestart)
{
    WaitForStore();
    const float before = settings->coins();
    manager->Purchase("coins_small");
    Press("Buy");
    // With no subscriber the manager keeps the sale and answers Pending. The coins do not move,
    // and the store goes on owing it.
    EXPECT_EQ(manager->heldPurchases(), 1u);
    EXPECT_EQ(SandboxStore::PendingTransactions().size(), 1u) << "told Pending";
    EXPECT_EQ(settings->coins(), before);

    auto* bank = Spawn<TestBank>("Bank");
    // Gives the manager frames in which to find the new listener, announce the held sale, and
    // confirm it after the save.
    Frames(3);
    EXPECT_EQ(bank->credits, 1);
    EXPECT_EQ(settings->coins(), before + 5000);
    EXPECT_EQ(manager->heldPurchases(), 0u);
    EXPECT_TRUE(SandboxStore::PendingTransactions().empty()) << "confirmed once saved";
}

TEST_F(RCIAPManagerTest, APurchaseBoughtWithoutABankIsPaidExactlyOnceAfterARestart)
{
    WaitForStore();
    const float before = settings->coins();
    manager->Purchase("coins_big");
    Press("Buy");
    ASSERT_EQ(manager->heldPurchases(), 1u);
    Restart();
    WaitForStore();
    EXPECT_EQ(manager->heldPurchases(), 1u) << "delivered again at the next initialisation";
    // The bank comes after the delivery this time, so it is paid from the held sale and not during
    // the delivery.
    auto* bank = Spawn<TestBank>("Bank");
    Frames(3);
    EXPECT_EQ(bank->credits, 1);
    EXPECT_EQ(settings->coins(), before + 70000);
    Restart();
    bank = Spawn<TestBank>("Bank");
    WaitForStore();
    // Confirmed before the second restart, so the store has nothing left to deliver.
    EXPECT_EQ(bank->credits, 0);
    EXPECT_EQ(settings->coins(), before + 70000);
}

TEST_F(RCIAPManagerTest, CoinsThatCouldNotBeSavedKeepThePurchasePendingUntilASaveSucceeds)
{
    auto* bank = Spawn<TestBank>("Bank");
    WaitForStore();
    const float before = settings->coins();
    manager->Purchase("coins_small");
    {
        // Covers the click alone: writes fail while the coins are credited and work again after
        // the block.
        FailingWrites full;
        Press("Buy");
    }
    EXPECT_EQ(bank->credits, 1);
    EXPECT_EQ(settings->coins(), before + 5000) << "credited in memory";
    // The coins are in memory but not on disk. Confirming now would lose the sale if the game
    // ended here.
    EXPECT_EQ(SandboxStore::PendingTransactions().size(), 1u);
    Frames(3);
    EXPECT_EQ(SandboxStore::PendingTransactions().size(), 1u) << "nothing saved since";

    settings->xp(settings->xp() + 1); // the next change saves the whole record
    settings->Flush();
    // The confirmation follows in a later frame, once the manager sees that a save has succeeded.
    Frames(2);
    EXPECT_TRUE(SandboxStore::PendingTransactions().empty());
    // Still 1: the late confirmation does not announce the sale a second time.
    EXPECT_EQ(bank->credits, 1);
    Restart();
    EXPECT_EQ(settings->coins(), before + 5000);
}

// A restore says what it came to: failed before the store is there or when it cannot be reached,
// nothing to restore, or the purchases the store delivered again (paid once, when a bank
// listens). A second request while one is under way hears the same answer.
TEST_F(RCIAPManagerTest, ARestoreSaysWhatItBroughtBackAndPaysItOnce)
{
    using Result = RCIAPManager::RestoreOutcome::Result;
    std::vector<RCIAPManager::RestoreOutcome> heard;
    // Each call adds its own listener, so the length of the list tells how many requests have been
    // answered.
    const auto restore = [&] { manager->RestorePurchases([&](const RCIAPManager::RestoreOutcome& o) { heard.push_back(o); }); };
    restore();
    // Without a store the answer comes inside the call, with no frame needed.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].result, Result::Failed);
    EXPECT_EQ(heard[0].error, "the store is not available");

    WaitForStore();
    log.Clear();
    restore();
    restore();
    EXPECT_TRUE(manager->restoring());
    EXPECT_EQ(heard.size(), 1u) << "the store answers later";
    WaitSeconds(0.6);
    // One from the first failure and two from the joined requests, which got the same answer.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1].result, Result::NothingToRestore);
    EXPECT_EQ(heard[2].result, Result::NothingToRestore);
    EXPECT_TRUE(Logged("RestorePurchases continuing: True. If no further messages, no purchases available to restore."));

    // A sale nobody credited stays owed by the store, which a restore delivers again.
    const Coins before = settings->coins();
    manager->Purchase("coins_small");
    Press("Buy");
    ASSERT_EQ(SandboxStore::PendingTransactions().size(), 1u);
    restore();
    WaitSeconds(0.6);
    // The restore made the store deliver the sale again, and it counts as brought back although no
    // bank has credited it yet.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[3].result, Result::Restored);
    EXPECT_EQ(heard[3].purchases, 1);
    auto* bank = Spawn<TestBank>("Bank");
    Frames(3);
    EXPECT_EQ(bank->credits, 1);
    EXPECT_EQ(settings->coins(), before + 5000);
    restore();
    WaitSeconds(0.6);
    EXPECT_EQ(heard.back().result, Result::NothingToRestore) << "confirmed, so nothing is owed";
    EXPECT_EQ(settings->coins(), before + 5000);

    Settings(R"({"restoreFailure": "No connection"})");
    restore();
    WaitSeconds(0.6);
    EXPECT_EQ(heard.back().result, Result::Failed);
    EXPECT_EQ(heard.back().error, "No connection");
    EXPECT_TRUE(Logged("RestorePurchases error: No connection"));
}

// A store that reports success without its extension handle left purchasing dead for the run:
// the half-made controller counted as initialised for every later attempt, yet never as ready.
TEST_F(RCIAPManagerTest, ASuccessWithoutTheExtensionHandleIsInitialisedAgain)
{
    WaitForStore();
    ASSERT_TRUE(manager->IsInitialized());
    // The live controller with no extension: half of what the manager needs, so it must count as
    // not initialised.
    manager->OnInitialized(RCIAPManager::m_StoreController, nullptr);
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_FALSE(manager->IsReadyForUserPurchases());
    // 67 frames or 4.1875 s: 3 s until the next attempt, 1 s for the answer and a few frames to
    // spare.
    WaitSeconds(3 + 1.2); // the next attempt, and the store's answer to it
    EXPECT_TRUE(manager->IsInitialized());
    manager->Purchase("coins_small");
    EXPECT_TRUE(SandboxStore::sheetOpen()) << "purchasing works again";
}

// The process killed at each step between Buy and the store's completion (a child killed at a
// named point, the game then started again on its folder): the pack is paid exactly once, or,
// killed before the store kept the sale, not bought at all; never paid twice, never lost, and
// nothing stays owed.
const char* const PurchaseKillPoints[] = {
    "store: Buy pressed",
    "store: sale recorded",
    "purchase: credited in memory",
    "meters.json: temp written",
    "meters.json: in place",
    "settings.dat: temp written",
    "settings.dat: backup kept",
    "settings.dat: in place",
    "purchase: saved",
    "store: told Complete",
    "store: sale finished",
};

// Atomic because a point may be passed on the thread that writes the saves as well as on the
// game's. Null means that nothing is armed.
std::atomic<const char*> killAt{nullptr};

void DieAtTheArmedPoint(std::string_view name)
{
    // _exit runs no destructors, so the settings holder cannot save on its way out, just as in a
    // real kill. Code 0 is kept for this exit; the child returns 3 if it gets past the purchase
    // alive.
    if (const char* target = killAt.load(); target && name == target)
        ::_exit(0);
}

TEST_F(RCIAPManagerTest, APurchaseKilledAtAnyStepIsPaidExactlyOnceOrNotBought)
{
    // 2500 is what a new record starts with, and 5000 is the content of coins_small.
    constexpr Coins Start = 2500, Pack = 5000;
    for (const char* point : PurchaseKillPoints) {
        SCOPED_TRACE(point);
        engine::Engine::Reset(); // no thread of the game runs while the child is made
        // The record, the meters and the store's pending sales all go, so each round begins as a
        // first start. Coins or a sale left from the round before would spoil the sums.
        std::filesystem::remove(dataDir / RCGameSettings::FileName);
        std::filesystem::remove(dataDir / RCGameSettings::MetersFileName);
        std::filesystem::remove(dataDir / SandboxStore::PendingFileName);

        // The child gets a copy of the calling thread only, so it starts its own game instead of
        // taking one over.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StartGame();
            Spawn<TestBank>("Bank");
            WaitForStore();
            manager->Purchase("coins_small");
            // Set after the start-up, whose first save passes some of the same points. Armed
            // earlier, the child could die before Buy is pressed.
            engine::FaultPoint::SetHook(DieAtTheArmedPoint);
            killAt = point;
            Press("Buy");
            ::_exit(3); // the point was never reached
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // An exit with 3 and a death by signal both fail here, so a point that was renamed or is
        // no longer passed cannot go unnoticed.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not die at the point";

        // The game starts again; the store delivers what it still owes.
        engine::Engine::Reset();
        StartGame();
        // Spawned before the store answers, so a sale that is delivered again finds a listener at
        // once.
        auto* bank = Spawn<TestBank>("Bank");
        WaitForStore();
        WaitSeconds(1);
        // At the first point the store has not recorded the sale yet, so nothing was bought and
        // the balance stays at 2500. From every later point it must come to 7500.
        const bool bought = std::string_view(point) != "store: Buy pressed";
        EXPECT_EQ(settings->coins(), bought ? Start + Pack : Start);
        // 1 if the payment was lost with the child and is made now, 0 if the child had already
        // saved it.
        EXPECT_LE(bank->credits, 1);
        EXPECT_TRUE(SandboxStore::PendingTransactions().empty()) << "nothing stays owed";
        EXPECT_EQ(settings->MetersViolation(), std::nullopt);
        // The meters must agree with the balance wherever the child died, including between the
        // writing of meters.json and of settings.dat.
        EXPECT_EQ(settings->meters().Total().Paid(CoinSource::Purchase), bought ? Pack : 0);

        // And once more: a second start pays nothing again.
        settings->Flush();
        // The balance must stay the same with a bank listening again, which rules out a second
        // payment from either the store or the saved files.
        Restart();
        Spawn<TestBank>("Bank");
        WaitForStore();
        EXPECT_EQ(settings->coins(), bought ? Start + Pack : Start);
    }
}

} // namespace
