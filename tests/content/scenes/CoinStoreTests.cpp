/*
 * Plays the coin store and the offer shown when the bank cannot pay for a spin, following the
 * coins from a touch to the saved record and the labels. The scene tests boot the Ruby Crown
 * machine through the bootstrap scene, click objects by path and play frames until the panels and
 * the purchase sheet have caught up. A smaller fixture builds a store from a ladder of two packs
 * over a bare bank label, so that a test decides when a purchase manager exists. The last test
 * needs no scene and gives ladder files straight to the loader. Time moves on just when a test
 * steps it, so an animated result has to be played for before it is checked.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "content/ContentFolder.h"
#include "content/scenes/Bootstrap.h"
#include "content/scenes/CoinStore.h"
#include "content/scenes/CrownSlots.h"
#include "content/store/StoreData.h"
#include "uikit/Kit.h"

#include "Game/RCGameSettings.h"
#include "Game/RCGameStore.h"
#include "Game/RCIAPManager.h"
#include "Game/RCStoreCoinPack.h"
#include "Game/RCUtilities.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "Slots/RCRCReels.h"
#include "SlotUI/RCBottomPanel.h"
#include "SlotUI/RCOutOfCoinsOffer.h"
#include "SlotUI/RCPurchaseAlert.h"
#include "Game/RCTime.h"
#include "Game/RCTimer.h"
#include "Game/RCTimerManager.h"
#include "Lobby/RCLobbyPresent.h"

#include "sdk/purchasing/SandboxStore.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using sdk::purchasing::SandboxStore;
using ::testing::Contains;

// Find matches these paths by object name, so renaming an object on the way breaks the tests that
// click it.
constexpr const char* SpinPath = "Canvas/BottomPanels/Content/BasePanel/Spin";
constexpr const char* FirstPack = "Canvas/Store/Board/Packs/Pack1";
constexpr const char* OfferStore = "Canvas/OutOfCoins/BoardHolder/Board/Layout/Store";
constexpr const char* OfferGift = "Canvas/OutOfCoins/BoardHolder/Board/Gift/Button";
constexpr const char* OfferVideo = "Canvas/OutOfCoins/BoardHolder/Board/Video/Button";

// The Ruby Crown machine as the game starts it, with the purchase manager of the first scene.
class CoinStoreSceneTest : public GameTest {
protected:
    // Scenes are registered and the machine chosen before the bootstrap scene loads, since that
    // scene decides what to open. A failed assertion in here leaves Boot alone; the calling test
    // goes on.
    void Boot()
    {
        content::RegisterGameScenes();
        content::OpenAfterBootstrap(content::CrownSlotsScene);
        engine::SceneManager::LoadScene(content::BootstrapScene);
        Play(4);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), content::CrownSlotsScene);
        // The purchase manager's delayed start and the sandbox store's answer.
        PlayFor(3.5);
        // Without this wait a touch on a pack would be refused as not ready, and the purchase
        // tests would fail for the wrong reason.
        ASSERT_TRUE(RCIAPManager::instance && RCIAPManager::instance->IsInitialized());
    }
    void Play(int frames, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < frames; ++i) {
            // Starts a new input frame before each step, so that input from one frame is not seen
            // again in the next.
            engine::Input::BeginFrame();
            Step(dt);
        }
    }
    // The added frame makes up for the fraction the cast cuts off, so the time is not cut short:
    // 0.5 seconds gives 31 frames and 3.5 gives 211.
    void PlayFor(double seconds) { Play(static_cast<int>(seconds * 60) + 1); }

    // These look their object up at each call, because a second Boot replaces the scene and a
    // pointer kept from before would be stale.
    static RCGameStore* Store() { return engine::Object::FindObjectOfType<RCGameStore>(); }
    static RCOutOfCoinsOffer* Offer() { return engine::Object::FindObjectOfType<RCOutOfCoinsOffer>(); }
    static RCBankCoinPanel* Bank() { return engine::Object::FindObjectOfType<RCRCReels>()->basePanel->coins.get(); }
    // Within the fixture this name hides the type Coins, which is why the tests write ::Coins for
    // the type.
    static float Coins() { return RCGameSettings::instance->coins(); }
    static std::string CoinLine() { return Store()->coinsLabel->text(); }
    // Stands for the pack at FirstPack, so the ladder has to begin with the first product of the
    // list.
    static float FirstPackCoins() { return content::StoreProducts().front()->coins; }

    // Sends the click through the event system at the middle of the object, as a finger would,
    // instead of calling the button's handler. The object must be in its final place by then, so a
    // panel that slides in needs frames first.
    static void Click(const char* path)
    {
        auto* object = engine::GameObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        const auto corners = engine::RectTransform::Of(object)->GetWorldCorners();
        engine::EventSystem::current()->SimulateClick({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    }
    // Buy or Cancel on the sandbox store's purchase sheet, once it has opened.
    void Answer(const char* button)
    {
        PlayFor(0.5);
        auto* b = engine::GameObject::Find(std::string(SandboxStore::SheetName) + "/Sheet/Board/" + button);
        ASSERT_NE(b, nullptr) << "no purchase sheet";
        b->GetComponent<engine::Button>()->onClick.Raise();
        PlayFor(0.5);
    }
};

TEST_F(CoinStoreSceneTest, TooFewCoinsOfferTheStoreAndEachTouchOnAPackBuysItOnce)
{
    Boot();
    // Too little for a spin, so the press leads to the offer and takes no stake.
    RCGameSettings::instance->SetBankOutsidePlay(10);
    Click(SpinPath);
    PlayFor(1.6);
    RCGameStore* store = Store();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(Offer()->active()) << "a spin the bank cannot pay opens the offer";
    EXPECT_EQ(Coins(), 10) << "and costs nothing";
    Click(OfferStore);
    PlayFor(0.5);
    EXPECT_TRUE(store->active()) << "the offer's way to the store";
    EXPECT_FALSE(Offer()->active());
    EXPECT_EQ(CoinLine(), "You already have <sprite=0> " + RCUtilities::FormatNumber(10) + " coins");

    Click(FirstPack);
    Answer("Buy");
    // The pack comes on top of the 10 coins left. A pack paid twice would show as 10 plus two
    // packs.
    const float bought = 10 + FirstPackCoins();
    EXPECT_EQ(Coins(), bought) << "the pack's coins, once";
    EXPECT_EQ(Bank()->bank(), bought);
    EXPECT_EQ(CoinLine(), "You already have <sprite=0> " + RCUtilities::FormatNumber(bought) + " coins")
        << "the open store follows the bank";

    // The same pack again, from the store opened anew (a purchase closes it): a second purchase,
    // which the player cancels.
    PlayFor(1);
    Click("Canvas/TopPanel/Store");
    PlayFor(0.5);
    Click(FirstPack);
    PlayFor(0.5);
    // Checked before answering: a pack whose toggle had stayed on after the first purchase would
    // not react to this touch.
    EXPECT_TRUE(SandboxStore::sheetOpen()) << "the second touch on the pack buys again";
    Answer("Cancel");
    EXPECT_FALSE(SandboxStore::sheetOpen());
    EXPECT_EQ(Coins(), bought) << "a cancelled purchase credits nothing";

    // Saved at once, and never paid again when the store initialises after a restart.
    engine::Engine::Reset();
    // The second start reads the record from the same data folder. Pointers from before the reset,
    // such as store, may not be used from here on.
    Boot();
    PlayFor(1);
    EXPECT_EQ(Coins(), bought);
    // A transaction still pending would be delivered again at a later start and pay the pack a
    // second time.
    EXPECT_TRUE(SandboxStore::PendingTransactions().empty());
}

TEST_F(CoinStoreSceneTest, OutOfCoinsTheFreeGiftIsCollectedOnceThenCountsDown)
{
    Boot();
    RCGameSettings::instance->SetBankOutsidePlay(10);
    // A countdown that ended while nobody watched it: the gift is ready.
    RCTimerManager::instance->DestroyPresentTimer();
    Play(1);
    // The countdown began 3600 seconds ago and lasts 1800, so it ended half an hour ago. It takes
    // the gift's own key, which is why the running timer is removed first.
    RCTimerManager::instance->AddTimer(std::make_shared<RCTimer>(RCTime::Seen() + TimeSpan::FromSeconds(-3600),
                                                                 TimeSpan::FromSeconds(1800), RCTimerManager::PresentKey));
    Play(1);
    // The machine's meter may already hold gifts from earlier, so the test compares the growth and
    // not the total.
    const ::Coins presentBefore = RCGameSettings::instance->Meters(content::CrownSlotsScene).paid[static_cast<int>(CoinSource::Present)];
    Click(SpinPath);
    PlayFor(1.6);
    ASSERT_TRUE(Offer()->active());
    EXPECT_EQ(Offer()->giftLabel->text(), RCOutOfCoinsOffer::GiftReadyText);
    Click(OfferGift);
    Click(OfferGift); // a second tap in the same moment
    PlayFor(1.5);
    EXPECT_EQ(Coins(), 10 + RCLobbyPresent::GiftCoins) << "the gift, once";
    EXPECT_EQ(RCGameSettings::instance->Meters(content::CrownSlotsScene).paid[static_cast<int>(CoinSource::Present)],
              presentBefore + RCLobbyPresent::GiftCoins) << "counted as the free gift";
    EXPECT_FALSE(Offer()->active()) << "the offer closes so the player can spin";
    ASSERT_NE(RCTimerManager::instance->GetPresentTimer(), nullptr);
    // A lower bound and not an exact figure, since some time has passed since the countdown began.
    EXPECT_GT(RCTimerManager::instance->GetPresentTimer()->DeltaNow().TotalSeconds(), 1700) << "its next countdown runs";

    // The gift made the bank rich enough to spin, so it is lowered again to bring the offer back.
    RCGameSettings::instance->SetBankOutsidePlay(10);
    Click(SpinPath);
    PlayFor(1.6);
    ASSERT_TRUE(Offer()->active());
    EXPECT_THAT(Offer()->giftLabel->text(), ::testing::StartsWith("Next free gift in "));
    EXPECT_FALSE(Offer()->giftButton->interactable());
    // Calls the handler past the disabled button: it has to refuse by itself while the countdown
    // runs.
    Offer()->OnGift();
    EXPECT_EQ(Coins(), 10) << "nothing before the countdown ends";
}

TEST_F(CoinStoreSceneTest, OutOfCoinsAWatchedVideoPaysItsCoinsOnce)
{
    Boot();
    // Holds the callback the offer hands over. The test plays the end of the video by calling it,
    // with true for watched and false for skipped.
    std::function<void(bool)> finish;
    int shown = 0;
    bool loaded = false;
    // Reads the flag by reference, so setting loaded later changes the answer without another
    // hook.
    RCOutOfCoinsOffer::rewardedVideoLoaded = [&loaded] { return loaded; };
    RCAlertRewardAnim::showRewardedVideo = [&](std::function<void(bool)> done) {
        ++shown;
        finish = std::move(done);
    };
    RCGameSettings::instance->SetBankOutsidePlay(10);
    Click(SpinPath);
    PlayFor(1.6);
    ASSERT_TRUE(Offer()->active());
    EXPECT_FALSE(Offer()->videoRow->activeSelf()) << "no video offered while none is loaded";

    loaded = true;
    // One frame is enough, so the open offer keeps asking whether a video is loaded and need not
    // be reopened.
    Play(1);
    EXPECT_TRUE(Offer()->videoRow->activeSelf());
    Click(OfferVideo);
    // The first video has not finished, so this tap must not start another and replace its
    // callback.
    Click(OfferVideo);
    EXPECT_EQ(shown, 1) << "one video at a time";
    finish(false);
    EXPECT_EQ(Coins(), 10) << "a skipped video pays nothing";
    Play(1);
    Click(OfferVideo);
    ASSERT_EQ(shown, 2);
    finish(true);
    PlayFor(1.5);
    // The 10 coins in the bank and 500 for the video; the skipped one added nothing.
    EXPECT_EQ(Coins(), 510);
    EXPECT_EQ(RCGameSettings::instance->Meters(content::CrownSlotsScene).paid[static_cast<int>(CoinSource::VideoCoins)], 500);
    EXPECT_FALSE(Offer()->active());
    // The hooks are static and refer to locals of this test, so they are cleared before those go
    // out of scope.
    RCOutOfCoinsOffer::rewardedVideoLoaded = nullptr;
    RCAlertRewardAnim::showRewardedVideo = nullptr;
}

TEST_F(CoinStoreSceneTest, APurchaseClosesTheStoreSaysWhatItBoughtAndTheBankCountsUpToIt)
{
    Boot();
    RCGameSettings::instance->SetBankOutsidePlay(10);
    Click("Canvas/TopPanel/Store");
    PlayFor(0.5);
    Click(FirstPack);
    PlayFor(0.5);
    auto* buy = engine::GameObject::Find(std::string(SandboxStore::SheetName) + "/Sheet/Board/Buy");
    ASSERT_NE(buy, nullptr);
    // Pressed here and not through Answer, whose half second of play would carry the count-up past
    // the moment checked below.
    buy->GetComponent<engine::Button>()->onClick.Raise();
    Play(2);
    // FirstPackCoins returns a float, while the formatting below is done on whole coins.
    const auto bought = static_cast<::Coins>(FirstPackCoins());
    EXPECT_EQ(Coins(), 10 + bought) << "in the record at once";
    EXPECT_TRUE(Bank()->countingUp());
    // The record jumps to the new sum at once and the label follows, so the two differ for a
    // while. The label is therefore no measure of what the player owns during the count-up.
    EXPECT_NE(Bank()->text->text(), Bank()->Format(10 + bought)) << "the label is on its way up";

    // Long enough for the count-up to end, the store to fade out and the alert to open.
    PlayFor(1.5);
    EXPECT_FALSE(Bank()->countingUp());
    EXPECT_EQ(Bank()->text->text(), Bank()->Format(10 + bought));
    EXPECT_FALSE(Store()->active()) << "the store closed";
    auto* alert = engine::Object::FindObjectOfType<RCPurchaseAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->active());
    EXPECT_EQ(alert->amountLabel->text(), content::GroupedCoins(bought) + " COINS");

    PlayFor(0.5); // its board has slid in
    Click("Canvas/PurchaseAlert/BoardHolder/Board/Layout/Collect");
    PlayFor(0.5);
    EXPECT_FALSE(alert->active());
    // The purchase was credited before the alert appeared, so a payment from its Collect button
    // would count the pack twice.
    EXPECT_EQ(Coins(), 10 + bought) << "the alert pays nothing itself";
}

TEST_F(CoinStoreSceneTest, TheTopBarButtonOpensTheStoreAndCloseLetsTouchesThroughAfterTheFade)
{
    Boot();
    Click("Canvas/TopPanel/Store");
    PlayFor(0.5);
    RCGameStore* store = Store();
    ASSERT_TRUE(store->active());
    auto* group = store->GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(group->blocksRaycasts());

    Click("Canvas/Store/Board/Close");
    // The closing ends between these two waits, roughly 0.3 and 0.5 seconds after the click. Until
    // then the store still blocks touches, so a tap during the fade does not reach the machine
    // behind it.
    PlayFor(0.3);
    EXPECT_TRUE(store->active()) << "still closing";
    EXPECT_TRUE(group->blocksRaycasts());
    PlayFor(0.2);
    // Three things have to end together: the store is inactive, lets touches through and has no
    // visible backdrop. A store that kept blocking would leave an invisible sheet over the
    // machine.
    EXPECT_FALSE(store->active());
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_EQ(store->GetComponent<engine::Image>()->color().a, 0);

    // A bank change while closed leaves the label; the next opening reads the bank again.
    const std::string line = CoinLine();
    // Paid through the panel, so a closed store that still listened to the bank would change its
    // line here.
    Bank()->Pay(CoinSource::LineWins, 1000);
    EXPECT_EQ(CoinLine(), line);
    Click("Canvas/TopPanel/Store");
    // Read right after the click with no frame between, so the opening itself has to refresh the
    // line.
    EXPECT_EQ(CoinLine(), "You already have <sprite=0> " + RCUtilities::FormatNumber(Bank()->bank()) + " coins");
}

// A store built on its own, over a bank, with a purchase manager that has not started yet.
class CoinStoreTest : public GameTest {
protected:
    // The bank panel is made before the store because BuildCoinStore takes it as an argument. No
    // purchase manager is spawned here; a test that needs one adds it.
    void SetUp() override
    {
        GameTest::SetUp();
        Spawn<RCGameSettings>("Settings");
        auto* canvas = uikit::Canvas("Canvas")->transform();
        auto* label = uikit::Label(canvas, "Bank", uikit::Frame::At(uikit::anchors::Top, {300, 80}), "");
        bank = label->gameObject()->AddComponentWith<RCBankCoinPanel>([&](RCBankCoinPanel& b) { b.text = label; });
        content::StoreLadder ladder;
        // The first pack has no badge text and the second has one, so one ladder covers both
        // cases.
        ladder.packs.push_back({Pack("coins_small", 5000), "$0.99", ""});
        ladder.packs.push_back({Pack("coins_big", 70000), "$9.99", "BEST VALUE"});
        store = content::BuildCoinStore(canvas, bank, ladder);
        Step();
    }
    static std::shared_ptr<const RCIAPProduct> Pack(std::string id, Coins coins)
    {
        return std::make_shared<const RCIAPProduct>(
            RCIAPProduct{std::move(id), sdk::purchasing::ProductType::Consumable, coins});
    }
    // Counts from 1, as the object names do: PackAt(1) is ladder.packs[0]. The result of Find is
    // used unchecked, so ask just for packs the ladder has.
    static RCStoreCoinPack* PackAt(int n)
    {
        return engine::GameObject::Find("Canvas/Store/Board/Packs/Pack" + std::to_string(n))->GetComponent<RCStoreCoinPack>();
    }

    // Both are components of objects in the scene, which own them; the fixture does not delete
    // them.
    RCBankCoinPanel* bank = nullptr;
    RCGameStore* store = nullptr;
};

TEST_F(CoinStoreTest, OpeningTwiceLeavesOneTweenOfEachKindRestartedFromItsStart)
{
    store->Appear();
    // Copied before the second Appear, which gives the store new ids and would leave no way to ask
    // about the old tweens.
    const int scale = store->scaleId(), alpha = store->alphaId(), board = store->alphaBoardId();
    // Stops part of the way through the opening, so that there are running tweens to replace.
    Step(0.15);
    store->Appear();
    for (int old : {scale, alpha, board})
        EXPECT_FALSE(engine::Tween::IsTweening(old));
    for (int now : {store->scaleId(), store->alphaId(), store->alphaBoardId()})
        EXPECT_TRUE(engine::Tween::IsTweening(now));
    // No step has been taken since the second Appear, so these are the starting values and not the
    // ones reached after 0.15 seconds.
    EXPECT_EQ(store->board->transform()->localScale(), engine::Vector3::zero()) << "the board grows from nothing again";
    EXPECT_EQ(store->board->GetComponent<engine::CanvasGroup>()->alpha(), 0);
    EXPECT_EQ(store->GetComponent<engine::Image>()->color().a, 0);

    // The game's time scale does not hold the store back.
    engine::Time::timeScale(0);
    // Thirty steps of a sixtieth make half a second of real time while the scaled time stands
    // still. Tweens bound to the game's time would not have moved at all.
    for (int i = 0; i < 30; ++i)
        Step(1.0 / 60);
    // The time scale is global, so it goes back to normal as soon as the steps are done.
    engine::Time::timeScale(1);
    // An open store's backdrop ends at three quarters opaque, while the board ends at full size.
    EXPECT_FLOAT_EQ(store->GetComponent<engine::Image>()->color().a, 0.75f);
    EXPECT_EQ(store->board->transform()->localScale(), engine::Vector3::one());
}

TEST_F(CoinStoreTest, APackTouchedBeforeThePurchaseManagerIsReadyStartsNothingAndNudgesIt)
{
    // No manager at all.
    store->Appear();
    // Switching the toggle on is what a touch on the pack does, so the tests can set it without a
    // click.
    PackAt(1)->GetComponent<engine::Toggle>()->isOn(true);
    EXPECT_THAT(log.Messages(engine::LogType::Error), Contains("[RCGameStore] RCIAPManager instance is null"));

    // A manager still waiting for its delayed start.
    auto* manager = Spawn<RCIAPManager>("IAP", [](RCIAPManager& m) { m.products = {Pack("coins_small", 5000)}; });
    // One step creates the manager without reaching the end of its delay: it exists but cannot
    // sell yet.
    Step();
    // Drops the error from the first half, so that the lines below can come from this touch alone.
    log.Clear();
    auto* toggle = PackAt(1)->GetComponent<engine::Toggle>();
    toggle->isOn(true);
    EXPECT_FALSE(toggle->isOn()) << "back to off, so the next touch counts";
    const auto lines = log.Messages();
    // A refused touch leaves three traces: the refusal, the manager's own status and the nudge to
    // initialise.
    EXPECT_THAT(lines, Contains("[RCGameStore] The purchasing service is not ready yet"));
    EXPECT_THAT(lines, Contains(manager->GetDetailedStatus()));
    EXPECT_THAT(lines, Contains("[RCIAPManager] Ensuring initialization..."));
    // The store logs this line when a purchase begins, so its absence shows the touch went no
    // further than the readiness check.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[RCGameStore] Initiating purchase for product: coins_small"), 0);
    EXPECT_FALSE(SandboxStore::sheetOpen());

    // Switching a toggle off (as a group would) is no touch at all.
    log.Clear();
    // Set on silently, so that switching it off is the one change the store hears of.
    toggle->SetIsOnWithoutNotify(true);
    toggle->isOn(false);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(CoinStoreTest, PackLabelsAndTheirNumbers)
{
    EXPECT_EQ(PackAt(1)->price->text(), "$0.99");
    // The label groups the digits and Total reads the number back from that text, so the two
    // formats have to agree.
    EXPECT_EQ(PackAt(2)->total->text(), "70 000");
    EXPECT_EQ(PackAt(2)->Total(), 70000);
    EXPECT_NE(engine::GameObject::Find("Canvas/Store/Board/Packs/Pack2/Badge"), nullptr);
    // A price is shown as it is given, whatever its currency or decimal sign.
    PackAt(1)->SetPrice("0,99 €");
    EXPECT_EQ(PackAt(1)->price->text(), "0,99 €");

    struct Case {
        const char* text;
        // Spaces between digits are dropped, so "5 000" gives 5000. Other characters make Total
        // throw, so "5K" is refused and not read as 5; an empty label throws too.
        int total; // -1: refused
    } cases[] = {{"5 000", 5000}, {"1 000 000", 1000000}, {"12", 12}, {"", -1}, {"5K", -1}, {"5 000 coins", -1}};
    for (const Case& c : cases) {
        PackAt(1)->total->text(c.text);
        if (c.total < 0)
            EXPECT_THROW(PackAt(1)->Total(), std::invalid_argument) << c.text;
        else
            EXPECT_EQ(PackAt(1)->Total(), c.total) << c.text;
    }
    // Groups of three are counted from the right, and a number below 1000 gets no space.
    EXPECT_EQ(content::GroupedCoins(1000000), "1 000 000");
    EXPECT_EQ(content::GroupedCoins(999), "999");
}

TEST(CoinStoreLadder, TheGamesLadderReadsAndBadLaddersNameTheirField)
{
    const auto& products = content::StoreProducts();
    const content::StoreLadder ladder = content::LoadStoreLadder(content::ContentFolder() / "store" / "store_packs.json", products);
    ASSERT_EQ(ladder.packs.size(), products.size()) << "every product is for sale";
    // Strictly rising, so two packs with the same number of coins would fail as well.
    for (std::size_t i = 1; i < ladder.packs.size(); ++i)
        EXPECT_GT(ladder.packs[i].product->coins, ladder.packs[i - 1].product->coins) << "a ladder, smallest first";

    TempDir dir;
    // Each bad file is paired with the field its error must name. Entries are counted from 0, so a
    // repeated product is blamed on the second one, packs[1].id; text that cannot be parsed has no
    // field and is reported as the document.
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"packs": []})", "packs"},
        {R"({"packs": [{"id": "nope", "price": "$1"}]})", "packs[0].id"},
        {R"({"packs": [{"id": "coins_pouch"}]})", "packs[0].price"},
        {R"({"packs": [{"id": "coins_pouch", "price": "$1"}, {"id": "coins_pouch", "price": "$1"}]})", "packs[1].id"},
        {R"({"title": 3, "packs": [{"id": "coins_pouch", "price": "$1"}]})", "title"},
        {"not json", "(document)"},
    };
    for (const Case& c : cases) {
        WriteFile(dir.path() / "store_packs.json", c.json);
        // Caught by hand because the message is examined as well as the type. If nothing is
        // thrown, ADD_FAILURE reports that the bad ladder was accepted.
        try {
            content::LoadStoreLadder(dir.path() / "store_packs.json", products);
            ADD_FAILURE() << c.json << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(std::string("store_packs.json: ") + c.field)) << c.json;
        }
    }
}

} // namespace
