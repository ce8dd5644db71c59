/*
 * Plays the ads facade, the reward alert and the configuration check against the sandbox ad
 * networks. A test usually describes failures or delays with Sandbox, builds the facade with
 * StartAds, then lets time pass with Wait until the loads and shows have happened; the sandbox
 * text has to be in place before the start. RewardAlertTest adds an alert over a bank and follows
 * the coins, while MediationConfigTest reads the log lines. Tests that run several cases in a loop
 * reset the engine after each one, so that the next builds its own facade or component.
 */
#include "Scripts/AdsManager/Ad/AdsTestFixture.h"

#include "AdsManager/Ad/AdRetry.h"
#include "AdsManager/Ad/MediationBridge.h"
#include "AdsManager/Ad/MediationConfigIntegration.h"
#include "AdsManager/Ad/PrivacyConfigManager.h"
#include "AdsManager/Ad/PrivacyConsentManager.h"

#include "Game/Config.h"
#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCTopPanel.h"

#include "sdk/consent/ConsentSandbox.h"

#include "engine/device/Application.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using sdk::ads::SandboxAds;
using AdFailedType = ads::AdsManager::AdFailedType;
using AdNetwork = ads::AdsManager::AdNetwork;
using AdPosition = ads::AdsManager::AdPosition;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Initialisation (0.5 s), the reward manager's request (0.2 s) and a load (1 s), with room.
constexpr double UntilLoaded = 2.5;

// A reward alert over a bank, as a machine's win alert is built, with the facade started.
class RewardAlertTest : public AdsTest {
protected:
    void SetUp() override
    {
        AdsTest::SetUp();
        // The bank starts at 100, which is part of every total checked after a collect: a reward
        // of 500 doubled ends at 1100.
        settings->SetBankOutsidePlay(100);
        auto* root = Sleeping("Alert");
        bank = root->AddComponent<RCBankCoinPanel>();
        alert = root->AddComponent<RCAlertRewardAnim>();
        alert->canvas = root->AddComponent<engine::CanvasGroup>();
        alert->coinPanel = bank;
        alert->rewardLabel = Label("Reward", root->transform());
        alert->ribbon = Rect("Ribbon", root->transform(), {600, 80});
        auto* board = Rect("Board", root->transform(), {500, 400});
        // The alert is handed the board, not the two buttons, so this nesting of Board, Sliding
        // and Layout is what ties them to it.
        auto* layout = Rect("Layout", Rect("Sliding", board));
        share = Rect("Share", layout)->gameObject();
        twice = Rect("Double", layout)->gameObject();
        alert->board = board;
        // Woken last, when its fields are set, so that nothing in the alert starts up without its
        // bank, label or board.
        root->SetActive(true);
    }

    // The ninety frames give the alert time to appear before a test presses anything. Tests wait
    // as long after OnCollect, before they read the coins.
    void OpenWith(float reward)
    {
        alert->AppearWithReward(reward, nullptr);
        Frames(90);
    }

    // Double, then the video runs to its end and is closed.
    void WatchToTheEnd()
    {
        alert->OnDouble();
        Wait(0.3);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(SandboxAds::fullScreenOpen());
        Wait(SandboxAds::DefaultVideoSeconds + 0.2);
        // No seconds left means the close below comes after a full viewing; with time left it
        // would be a skip.
        EXPECT_EQ(SandboxAds::videoSecondsLeft(), 0);
        SandboxAds::CloseFullScreen();
        Wait(0.3);
    }

    RCBankCoinPanel* bank = nullptr;
    RCAlertRewardAnim* alert = nullptr;
    engine::GameObject* share = nullptr;
    engine::GameObject* twice = nullptr;
};

// Follows one doubling from the load to the bank: 500 stays 500 while the video runs, becomes 1000
// after it, and makes 1100 with the 100 already there.
TEST_F(RewardAlertTest, AVideoWatchedToTheEndDoublesTheRewardOnceAndSwapsDoubleForShare)
{
    StartAds();
    Wait(UntilLoaded);
    ASSERT_TRUE(facade->IsRewardLoaded());
    OpenWith(500);

    alert->OnDouble();
    Wait(0.3);
    const std::string shown = SandboxAds::fullScreenText();
    EXPECT_TRUE(Contains(shown, "TEST AD") && Contains(shown, "DirectNet rewarded video")) << shown;
    EXPECT_EQ(alert->reward(), 500) << "nothing before the video has run";
    Wait(SandboxAds::DefaultVideoSeconds + 0.2);
    SandboxAds::CloseFullScreen();
    Wait(0.3);

    EXPECT_EQ(alert->reward(), 1000);
    EXPECT_TRUE(share->activeSelf());
    EXPECT_FALSE(twice->activeSelf());
    // The next video is loaded for the next alert; this one stays doubled once.
    Wait(UntilLoaded);
    // A new video being ready must not touch a reward that is already doubled.
    EXPECT_TRUE(facade->IsRewardLoaded());
    EXPECT_EQ(alert->reward(), 1000);

    alert->OnCollect();
    Frames(90);
    EXPECT_FLOAT_EQ(settings->coins(), 1100);
}

TEST_F(RewardAlertTest, ASkippedVideoChangesNothingAndTheAlertCanStillDouble)
{
    StartAds();
    Wait(UntilLoaded);
    OpenWith(500);

    alert->OnDouble();
    Wait(1);
    // Time has to be left on the video here, or the close would not be a skip and the test would
    // prove nothing.
    ASSERT_GT(SandboxAds::videoSecondsLeft(), 0);
    SandboxAds::CloseFullScreen(); // skipped
    Wait(0.3);
    EXPECT_EQ(alert->reward(), 500);
    EXPECT_TRUE(twice->activeSelf());
    EXPECT_FALSE(share->activeSelf());

    // A skipped video is used up: a fresh one is loaded, and doubling works.
    Wait(UntilLoaded);
    ASSERT_TRUE(facade->IsRewardLoaded());
    WatchToTheEnd();
    EXPECT_EQ(alert->reward(), 1000);
}

TEST_F(RewardAlertTest, AVideoThatCannotBeShownLeavesTheAlertUsable)
{
    // A list is used up one entry per attempt, so the first show fails and the later one works. A
    // plain string, as in the NoFill tests, fails every attempt.
    Sandbox(R"({"directNet": {"showFailure": ["VideoPlayerError"]}})");
    StartAds();
    Wait(UntilLoaded);
    OpenWith(500);

    alert->OnDouble();
    Wait(0.3);
    EXPECT_FALSE(SandboxAds::fullScreenOpen());
    EXPECT_EQ(alert->reward(), 500);

    // The failed show leads to a fresh load; the next double is doubled once, not twice.
    Wait(UntilLoaded);
    ASSERT_TRUE(facade->IsRewardLoaded());
    WatchToTheEnd();
    // If the double from the failed show were still waiting, both would fire on this one video and
    // give 2000.
    EXPECT_EQ(alert->reward(), 1000);

    alert->OnCollect();
    Frames(90);
    EXPECT_FLOAT_EQ(settings->coins(), 1100);
}

TEST_F(RewardAlertTest, ADoubleWithNoVideoLoadedShowsNothingAndTheRewardIsCollected)
{
    Sandbox(R"({"directNet": {"rewardedFailure": "NoFill"}})");
    StartAds();
    Wait(UntilLoaded);
    OpenWith(300);
    alert->OnDouble();
    Wait(0.3);
    EXPECT_FALSE(SandboxAds::fullScreenOpen());
    alert->OnCollect();
    Frames(90);
    // The 300 is collected undoubled on top of the 100 in the bank.
    EXPECT_FLOAT_EQ(settings->coins(), 400);
}

// Guards the one waiting double against being lost, which would leave 500, and against being
// registered twice, which would give 2000.
TEST_F(RewardAlertTest, TheDoubleWaitingOnAVideoSurvivesNewLoadRequestsAndSecondPresses)
{
    StartAds();
    Wait(UntilLoaded);
    OpenWith(500);

    alert->OnDouble();
    Wait(0.3);
    ASSERT_TRUE(SandboxAds::fullScreenOpen());
    // While the video plays: the reward manager asks for the next video (registering its
    // record again), and the player presses Double again.
    facade->GetComponent<ads::MyRewardManager>()->RequestRewardVideo();
    alert->OnDouble();
    Wait(SandboxAds::DefaultVideoSeconds + 0.2);
    SandboxAds::CloseFullScreen();
    Wait(0.3);

    EXPECT_EQ(alert->reward(), 1000) << "the watched video doubles the reward it was shown for";
    // The alert and the facade each keep a pending flag, and both must be clear once the video has
    // paid out.
    EXPECT_FALSE(alert->videoPending());
    EXPECT_FALSE(facade->rewardPending());
    alert->OnCollect();
    Frames(90);
    EXPECT_FLOAT_EQ(settings->coins(), 1100);
}

// Each load fails, so every press of Double could start a retry loop of its own. Counting the load
// lines in the log shows whether the presses share one loop.
TEST_F(RewardAlertTest, FailedLoadsRunOneRetryLoopThatBacksOffAndStopsHoweverOftenDoubleIsPressed)
{
    Config::isDebug = true; // the console's lines reach the log: each SDK load is one
    Sandbox(R"({"directNet": {"rewardedFailure": "NoFill"}})");
    StartAds();
    OpenWith(300);
    // Counts the messages that begin with the load line: rfind from position 0 matches at the
    // start or not at all, and each match adds 1.
    auto loads = [&] {
        int n = 0;
        for (const std::string& line : log.Messages())
            n += line.rfind("DirectNet Reward Loading", 0) == 0;
        return n;
    };
    for (int press = 0; press < 5; ++press) {
        alert->OnDouble();
        Wait(0.5);
    }
    // The five presses took 2.5 s, so this brings the time to ten seconds.
    Wait(7.5);
    // Tries 0.1 s, 0.2 s, 0.4 s ... apart: about eight in ten seconds, not one loop per press.
    EXPECT_GE(loads(), 5);
    EXPECT_LE(loads(), 9);

    // Given up after the limit: ten minutes later nothing more is asked for...
    Wait(600);
    const int limit = loads();
    EXPECT_LE(limit, ads::AdRetry::DefaultLimit + 2);
    // Pauses between tries grow to thirty seconds at most, so a loop still running would add a
    // load within these two minutes.
    Wait(120);
    EXPECT_EQ(loads(), limit);
    // ...until the player presses Double again.
    alert->OnDouble();
    Wait(1);
    EXPECT_GT(loads(), limit);
    alert->OnCollect();
    Frames(90);
    // No video ever loaded, so the 300 is paid as it is.
    EXPECT_FLOAT_EQ(settings->coins(), 400);
}

// Drives the retry counter by hand, without any ad network: each pass notes the coming delay,
// reports a failure and cancels the waiting try.
TEST_F(AdsTest, ARetryWaitsTwiceAsLongAfterEachFailureUpToThirtySeconds)
{
    ads::AdRetry retry(20);
    std::vector<float> delays;
    while (!retry.gaveUp()) {
        delays.push_back(retry.nextDelay());
        engine::GameObject* owner = engine::GameObject::Create("Owner");
        ASSERT_TRUE(retry.Failed(owner, [] { }));
        // This second report must not count as a failure either: if it did, the limit of 20 would
        // be reached after ten passes and the size check below would fail.
        EXPECT_TRUE(retry.Failed(owner, [] { })) << "a second failure while a try waits adds nothing";
        // Cancel drops the waiting try but keeps the count of failures, so the next pass sees the
        // doubled delay.
        retry.Cancel();
    }
    // With the limit used up, Failed answers false to say that no further try will come.
    EXPECT_FALSE(retry.Failed(engine::GameObject::Create("Owner"), [] { }));
    ASSERT_EQ(delays.size(), 20u);
    EXPECT_FLOAT_EQ(delays[0], 0.1f);
    EXPECT_FLOAT_EQ(delays[1], 0.2f);
    // Doubling from 0.1 gives 0.1 x 2^8 = 25.6 for the ninth delay. The tenth would be 51.2 and is
    // held at 30.
    EXPECT_FLOAT_EQ(delays[8], 25.6f);
    EXPECT_FLOAT_EQ(delays[9], 30.0f);
    EXPECT_FLOAT_EQ(delays[19], 30.0f);
    // A success starts the count again, so the next failure waits the shortest time.
    retry.Succeeded();
    EXPECT_FLOAT_EQ(retry.nextDelay(), 0.1f);
}

class AdsFacadeTest : public AdsTest { };

// On DirectNet the kind of failure makes no difference to the reported reason, unlike on
// MediationNet in the next test.
TEST_F(AdsFacadeTest, DirectNetRewardedFailuresAreAllTakenForNoInternet)
{
    for (const char* failure : {"NoFill", "Timeout", "InternalError", "Unknown"}) {
        SCOPED_TRACE(failure);
        // The raw string stops inside an open quote, which the last piece closes: {"directNet":
        // {"rewardedFailure": "NoFill"}}.
        Sandbox(std::string(R"({"directNet": {"rewardedFailure": ")") + failure + "\"}}");
        StartAds();
        Wait(UntilLoaded);
        EXPECT_EQ(facade->rewardAdFailedReason(), AdFailedType::NoInternet);
        EXPECT_FALSE(facade->IsRewardLoaded());
        engine::Engine::Reset();
    }
}

// The message is compared exactly, case included: "network error" in lower case counts as Other.
TEST_F(AdsFacadeTest, MediationNetRewardedFailuresAreNoInternetOnlyForNetworkError)
{
    const std::pair<const char*, AdFailedType> cases[] = {
        {"Network Error", AdFailedType::NoInternet},
        {"No fill", AdFailedType::Other},
        {"network error", AdFailedType::Other},
    };
    for (const auto& [message, expected] : cases) {
        SCOPED_TRACE(message);
        Sandbox(std::string(R"({"mediationNet": {"rewardedFailure": ")") + message + "\"}}");
        // Without the reward manager the test's own request is the one that counts, so exactly one
        // failure is expected.
        StartAds(WithoutRewardManager());
        int failures = 0;
        ads::AdsManager::RewardCallback callback;
        callback.rewardFailedToLoad = [&] { ++failures; };
        facade->RewardAddListener(callback);
        mediation->RequestRewardAd();
        Wait(1.5);
        EXPECT_EQ(facade->rewardAdFailedReason(), expected);
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(mediation->RewardedAd());
        // The listener refers to this pass's failure counter, so the facade has to go before the
        // pass ends.
        engine::Engine::Reset();
    }
}

TEST_F(AdsFacadeTest, ADirectNetLoadBeforeInitialisationRequestsAndReportsNothingUntilReady)
{
    Sandbox(R"({"initDelay": 3})");
    StartAds(WithoutRewardManager());
    int loaded = 0, failed = 0;
    ads::AdsManager::RewardCallback callback;
    callback.rewardLoaded = [&] { ++loaded; };
    callback.rewardFailedToLoad = [&] { ++failed; };
    facade->RewardAddListener(callback);
    Step();
    facade->LoadReward(AdNetwork::DirectNet);
    Wait(2);
    EXPECT_FALSE(direct->isInitialized());
    // Waiting for the start-up is not a failure: the listener hears neither result, and the load
    // is held back.
    EXPECT_EQ(loaded + failed, 0);
    EXPECT_FALSE(direct->IsRewardAdLoaded);

    // Once ready, the load asked for goes out.
    Wait(2.5);
    // By now 4.5 s have passed: three for the initialisation and one for the load, with half a
    // second to spare. The load went out once, so it is reported once.
    EXPECT_TRUE(direct->isInitialized());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(AdsFacadeTest, TheInterstitialShowsOnTheWayOutOfAMachine)
{
    // OnLobby below leaves for this scene, so it has to be known to the scene manager.
    engine::SceneManager::AddScene("Loading", [](engine::Scene&) { });
    StartAds(Configured([](ads::AdsManager& f) { f._showBannerOnLoad = true; }));
    Wait(4); // the 2 s preload and its load
    ASSERT_TRUE(facade->isAlreadyInterstitialLoaded());

    auto* panel = Spawn<RCTopPanel>("TopPanel");
    panel->OnLobby("Loading");
    Wait(0.3);
    const std::string shown = SandboxAds::fullScreenText();
    EXPECT_TRUE(Contains(shown, "TEST AD") && Contains(shown, "DirectNet interstitial")) << shown;
    EXPECT_FALSE(facade->isAlreadyInterstitialLoaded()) << "used up once shown";

    SandboxAds::CloseFullScreen();
    Wait(0.5);
    EXPECT_FALSE(SandboxAds::fullScreenOpen());
    // The next way out asks for a fresh one, ready for the one after.
    facade->LoadInterstitial(AdNetwork::None);
    Wait(1.5);
    EXPECT_TRUE(facade->isAlreadyInterstitialLoaded());
}

TEST_F(AdsFacadeTest, BannersGoToTheTopOrTheBottomOnBothNetworks)
{
    for (const AdPosition position : {AdPosition::Top, AdPosition::Bottom}) {
        const bool top = position == AdPosition::Top;
        SCOPED_TRACE(top ? "Top" : "Bottom");
        auto* backdrop = engine::GameObject::Create("Backdrop");
        engine::Object::DontDestroyOnLoad(backdrop);
        StartAds(Configured([&](ads::AdsManager& f) {
            f._bannerPosition = position;
            f._adBannerBackground = backdrop;
        }));
        Wait(1);
        EXPECT_FALSE(backdrop->activeSelf());
        // None leaves the choice of network to the facade, which takes DirectNet, as the banner's
        // text shows.
        facade->LoadBanner(AdNetwork::None);
        Wait(1.5);
        ASSERT_TRUE(SandboxAds::bannerShown());
        EXPECT_EQ(SandboxAds::bannerAtTop(), top);
        EXPECT_TRUE(Contains(SandboxAds::bannerText(), "DirectNet banner"));
        // The backdrop follows the banner: hidden before the load, shown with the banner, hidden
        // again once it is destroyed.
        EXPECT_TRUE(backdrop->activeSelf());

        facade->DestroyBanner();
        Wait(0.2);
        EXPECT_FALSE(SandboxAds::bannerShown());
        EXPECT_FALSE(backdrop->activeSelf());

        // Asked of the network directly, because a request through the facade would go to
        // DirectNet.
        mediation->RequestBannerAd();
        Wait(1.5);
        ASSERT_TRUE(SandboxAds::bannerShown());
        EXPECT_EQ(SandboxAds::bannerAtTop(), top);
        EXPECT_TRUE(Contains(SandboxAds::bannerText(), "MediationNet banner"));
        engine::Engine::Reset();
    }
}

// Losing and regaining focus stands for a trip to the background. The ad belongs to the return,
// and an ad that has reached four hours is not shown.
TEST_F(AdsFacadeTest, TheAppOpenAdShowsOnAForegroundReturnWhileFresh)
{
    Parts parts = WithoutRewardManager();
    parts.appOpen = true;
    StartAds(parts);
    Wait(3.5); // loaded 2 s after start, after its load
    ASSERT_TRUE(appOpen->IsAdAvailable());

    engine::Application::Focus(false);
    Wait(0.2);
    EXPECT_FALSE(SandboxAds::fullScreenOpen()) << "not on the way to the background";
    engine::Application::Focus(true);
    Wait(0.2);
    EXPECT_TRUE(Contains(SandboxAds::fullScreenText(), "MediationNet app-open ad")) << SandboxAds::fullScreenText();
    SandboxAds::CloseFullScreen();
    Wait(1.5); // closed: the next one is loaded
    ASSERT_TRUE(appOpen->IsAdAvailable());

    // Loaded exactly four hours ago: too old to show.
    Advance(4 * 3600);
    EXPECT_FALSE(appOpen->IsAdAvailable());
    engine::Application::Focus(false);
    engine::Application::Focus(true);
    // Half a second is shorter than a load, so a replacement for the expired ad cannot be on
    // screen yet.
    Wait(0.5);
    EXPECT_FALSE(SandboxAds::fullScreenOpen());
}

TEST_F(AdsFacadeTest, TheMediationBridgeReportsFalseSoRewardedVideosTakeDirectNet)
{
    StartAds();
    Wait(UntilLoaded);
    ASSERT_TRUE(facade->mediationBridge());
    EXPECT_FALSE(facade->mediationBridge()->IsOfficialMediationActive());
    EXPECT_FALSE(facade->IsOfficialMediationActive());
    EXPECT_EQ(facade->firstAdNetwork(), AdNetwork::DirectNet);
    EXPECT_TRUE(direct->IsRewardAdLoaded);
    EXPECT_FALSE(mediation->RewardedAd()) << "nothing was asked of MediationNet";

    facade->ShowReward();
    Wait(0.3);
    EXPECT_TRUE(Contains(SandboxAds::fullScreenText(), "DirectNet rewarded video"));
}

// The configured choice is already overridden when StartAds returns; nothing has to be loaded
// first.
TEST_F(AdsFacadeTest, APrimaryNetworkSetToMediationNetStillEndsUpDirectNet)
{
    StartAds(Configured([](ads::AdsManager& f) { f._firstAdNetwork = AdNetwork::MediationNet; }));
    EXPECT_EQ(facade->firstAdNetwork(), AdNetwork::DirectNet);
    EXPECT_EQ(facade->fallbackNetwork(), AdNetwork::DirectNet);
}

TEST_F(AdsFacadeTest, AdsAreNonPersonalisedUntilThePlayerAgreed)
{
    // Where consent is required and the form is not yet answered.
    Sandbox("{}", R"("consent": {"region": "EEA"})");
    StartAds();
    Wait(UntilLoaded);
    facade->ShowReward();
    Wait(0.3);
    EXPECT_TRUE(Contains(SandboxAds::fullScreenText(), SandboxAds::NonPersonalisedText)) << SandboxAds::fullScreenText();
    engine::Engine::Reset();

    // Where consent is not required, personalised ones may be asked for once the flow has ended
    // (its answer comes in a frame, so that it is known before the first load goes out).
    Sandbox("{}", R"("consent": {"region": "Other", "callbackThread": "main"})");
    StartAds();
    Wait(UntilLoaded);
    ASSERT_TRUE(PrivacyConfigManager::Existing()->CanRequestPersonalizedAds());
    facade->ShowReward();
    Wait(0.3);
    const std::string shown = SandboxAds::fullScreenText();
    EXPECT_TRUE(Contains(shown, SandboxAds::PersonalisedText) && !Contains(shown, SandboxAds::NonPersonalisedText))
        << shown;
}

// Loads one ad of each kind while personalised ads are allowed, then declines in the privacy form.
// Two things must hold: the old ads cannot be shown in the gap before the new loads finish, and
// each replacement is non-personalised.
TEST_F(AdsFacadeTest, AfterASwitchToDeclineEveryLoadedAdIsDroppedAndLoadedAgainNonPersonalised)
{
    // Outside the consent region, where ads start personalised.
    Sandbox("{}", R"("consent": {"region": "Other", "callbackThread": "main", "updateDelay": 0})");
    Parts parts;
    parts.appOpen = true;
    StartAds(parts);
    Wait(1);
    facade->LoadBanner(AdNetwork::None);
    facade->LoadInterstitial(AdNetwork::None);
    // The facade loads its rewarded video from DirectNet, so MediationNet's has to be asked for
    // separately to be covered too.
    mediation->RequestRewardAd();
    Wait(3.5);
    ASSERT_TRUE(PrivacyConfigManager::Existing()->CanRequestPersonalizedAds());
    ASSERT_TRUE(facade->IsRewardLoaded() && facade->isAlreadyInterstitialLoaded() && appOpen->IsAdAvailable());
    // The leading space matters: without it the text would also be found inside
    // "non-personalised".
    ASSERT_TRUE(Contains(SandboxAds::bannerText(), " personalised")) << SandboxAds::bannerText();

    // The player declines in Privacy options.
    facade->privacyConsentManager()->ShowPrivacyOptions();
    Wait(0.3);
    engine::GameObject* form = sdk::consent::ConsentSandbox::openForm();
    ASSERT_TRUE(form);
    // Raises the Decline button's click as a tap would; the path has to match the form's
    // hierarchy.
    form->transform()->Find("Form/Board/Decline")->gameObject()->GetComponent<engine::Button>()->onClick.Raise();
    // Straight after the answer, before anything is loaded again, nothing asked for under the
    // old answer is shown.
    Wait(0.2);
    ASSERT_FALSE(PrivacyConfigManager::Existing()->CanRequestPersonalizedAds());
    // Only about 0.2 s have passed since the answer, less than a load takes, so anything on screen
    // here would be an ad requested before it.
    facade->ShowReward();
    facade->ShowInterstitial();
    Wait(0.1);
    EXPECT_FALSE(SandboxAds::fullScreenOpen()) << SandboxAds::fullScreenText();
    Wait(UntilLoaded);

    auto nonPersonalised = [](const std::string& shown) { return Contains(shown, SandboxAds::NonPersonalisedText); };
    EXPECT_TRUE(nonPersonalised(SandboxAds::bannerText())) << SandboxAds::bannerText();
    ASSERT_TRUE(mediation->RewardedAd());
    // The first part of each entry must appear in the ad's text, so a show that brings up another
    // kind of ad fails. The app-open ad has no show call here and is brought up by a return to the
    // game.
    const std::pair<const char*, std::function<void()>> shows[] = {
        {"rewarded video", [&] { facade->ShowReward(); }},
        {"interstitial", [&] { facade->ShowInterstitial(); }},
        {"MediationNet rewarded video", [&] { mediation->ShowRewardedAd(); }},
        {"app-open ad", [] {
             engine::Application::Focus(false);
             engine::Application::Focus(true);
         }},
    };
    for (const auto& [kind, show] : shows) {
        SCOPED_TRACE(kind);
        show();
        Wait(0.3);
        EXPECT_TRUE(Contains(SandboxAds::fullScreenText(), kind));
        EXPECT_TRUE(nonPersonalised(SandboxAds::fullScreenText())) << SandboxAds::fullScreenText();
        // Closed before the next show, so that each check reads the text of its own ad.
        SandboxAds::CloseFullScreen();
        Wait(0.3);
    }
}

TEST_F(AdsFacadeTest, FailedAppOpenLoadsAreRetriedAndAnExpiredAdIsReplaced)
{
    Sandbox(R"({"mediationNet": {"appOpenFailure": ["No fill", "No fill", "No fill"]}})");
    Parts parts = WithoutRewardManager();
    parts.appOpen = true;
    StartAds(parts);
    Wait(3.5);
    EXPECT_FALSE(appOpen->IsAdAvailable());
    // Loads of a second each, tried again 0.1, 0.2 and 0.4 s after the failures: the fourth,
    // asked for at 5.7 s, goes through.
    Wait(4);
    // The loads go out at about 2, 3.1, 4.3 and 5.7 s. The fourth ends near 6.7 s, within the 7.5
    // s waited so far.
    ASSERT_TRUE(appOpen->IsAdAvailable());

    // Four hours on it has expired; the next return to the game loads a fresh one.
    Advance(4 * 3600);
    engine::Application::Focus(false);
    engine::Application::Focus(true);
    Wait(1.5);
    // The return that finds an expired ad starts a load but does not show the result when it
    // arrives; that takes the second return below.
    EXPECT_FALSE(SandboxAds::fullScreenOpen());
    ASSERT_TRUE(appOpen->IsAdAvailable());
    engine::Application::Focus(false);
    engine::Application::Focus(true);
    Wait(0.2);
    EXPECT_TRUE(Contains(SandboxAds::fullScreenText(), "MediationNet app-open ad"));
}

// The first two start-ups fail and the third works. After one second it has not got that far yet.
TEST_F(AdsFacadeTest, AFailedDirectNetStartUpIsTriedAgainUntilItWorks)
{
    Sandbox(R"({"directNet": {"initFailure": ["InternalError", "InternalError"]}})");
    StartAds();
    Wait(1);
    EXPECT_FALSE(direct->isInitialized());
    // The extra second covers the failed attempts and the pauses between them.
    Wait(UntilLoaded + 1);
    EXPECT_TRUE(direct->isInitialized());
    EXPECT_TRUE(facade->IsRewardLoaded()) << "the reward video asked for before the start-up worked is loaded";
}

TEST_F(AdsFacadeTest, TheRewardCounterAddsTheConfiguredOrADrawnAmount)
{
    StartAds(WithoutRewardManager());
    // With random rewards off, an argument of 0 adds the configured amount, 150 here.
    facade->AddRewardAmount(0);
    EXPECT_EQ(facade->GetRewardAmount(), 150);
    Config::randomReward = true;
    for (int i = 0; i < 40; ++i) {
        facade->AddRewardAmount(0);
        const int got = facade->RewardCollected();
        // A draw is 100, 150, 200, 250 or 300. The upper bound holds on all forty passes, so
        // RewardCollected does not pile up earlier draws.
        EXPECT_TRUE(got % 50 == 0 && got >= 100 && got <= 300) << got;
    }
    Config::randomReward = false;
    facade->DeductRewardAmount();
    const int before = facade->GetRewardAmount();
    for (int i = 0; i < 200; ++i)
        facade->DeductRewardAmount();
    // Each deduction takes 50, so 200 of them take 10000; the exact difference shows that none was
    // cut short.
    EXPECT_EQ(facade->GetRewardAmount(), before - 200 * 50) << "no lower bound";
}

// The Config values are static and would outlast the test that wrote them, so TearDown puts the
// defaults back. Debug output is on because the tests look for the component's log lines.
class MediationConfigTest : public AdsTest {
protected:
    void SetUp() override
    {
        AdsTest::SetUp();
        Config::isDebug = true;
    }
    void TearDown() override
    {
        Config::isDebug = false;
        Config::ResetDefaults();
        AdsTest::TearDown();
    }
    // Compares the whole message, so a line that merely contains the text does not count.
    bool Logged(engine::LogType type, const std::string& line) const
    {
        for (const auto& l : log.Lines(type))
            if (l.message == line)
                return true;
        return false;
    }
};

TEST_F(MediationConfigTest, TheGameIdMustBeDigitsAndTheAppIdCarryThePrefixWhileUnitIdsOnlyWarn)
{
    struct Case {
        const char* gameId;
        const char* appId;
        const char* bannerId;
        bool valid;
        const char* error; // logged as an error, or null
    };
    // Each row after the first spoils one value. The last spoils the banner id, which brings a
    // warning of its own but leaves the configuration valid.
    const Case cases[] = {
        {"1234567", "mn-app-1~2", "mn-app-1/3", true, nullptr},
        {"12a4567", "mn-app-1~2", "mn-app-1/3", false, "[MediationConfig] DirectNet Game ID should be numeric"},
        {"123 456", "mn-app-1~2", "mn-app-1/3", false, "[MediationConfig] DirectNet Game ID should be numeric"},
        {"", "mn-app-1~2", "mn-app-1/3", false, "[MediationConfig] DirectNet Game ID is empty"},
        {"1234567", "app-1~2", "mn-app-1/3", false, "[MediationConfig] MediationNet App ID format is invalid"},
        {"1234567", "mn-app-1~2", "banner-3", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gameId) + " " + c.appId + " " + c.bannerId);
        Config::isDebug = true; // a reset clears it
        // Lines left from the case before could otherwise satisfy this one's checks.
        log.Clear();
        // The values must be set before the component is spawned, since it loads them as it
        // starts; the Step below gives it the time to do so.
        Config::directNetAppID = c.gameId;
        Config::mediationNetAppID = c.appId;
        Config::mediationNetBannerID = c.bannerId;
        auto* config = Spawn<ads::MediationConfigIntegration>("MediationConfig");
        Step();
        ASSERT_TRUE(config->IsConfigurationLoaded());
        EXPECT_EQ(config->ValidateConfiguration(), c.valid);
        if (c.error) {
            EXPECT_TRUE(Logged(engine::LogType::Error, c.error));
        }
        // Checked both ways: the general warning must appear for an invalid configuration and be
        // absent for a valid one, even when the banner id has drawn its own warning.
        EXPECT_EQ(Logged(engine::LogType::Warning, "[MediationConfig] Some configuration values may be invalid"),
                  !c.valid);
        EXPECT_EQ(Logged(engine::LogType::Warning, "[MediationConfig] Banner Ad Unit ID format may be invalid"),
                  std::string(c.bannerId) == "banner-3");
        engine::Engine::Reset();
    }
}

// An empty text has no other character to stop at and passes, so an empty game id needs its own
// error in the test above. A minus sign is refused like any letter.
TEST_F(MediationConfigTest, IsNumericStopsAtTheFirstOtherCharacter)
{
    EXPECT_TRUE(ads::MediationConfigIntegration::IsNumeric("0123456789"));
    EXPECT_TRUE(ads::MediationConfigIntegration::IsNumeric(""));
    EXPECT_FALSE(ads::MediationConfigIntegration::IsNumeric("12x"));
    EXPECT_FALSE(ads::MediationConfigIntegration::IsNumeric("-1"));
}

} // namespace
