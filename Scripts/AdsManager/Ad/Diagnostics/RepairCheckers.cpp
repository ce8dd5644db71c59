// The diagnostic components that change the game.

#include "AdsManager/Ad/Diagnostics/DiagnosticCheckers.h"

#include "AdsManager/Ad/Diagnostics/DiagnosticChecks.h"
#include "AdsManager/Ad/MediationBridge.h"
#include "AdsManager/Ad/PrivacyConsentManager.h"
#include "Game/RCGameManager.h"
#include "Promo/PromoOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/device/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <functional>
#include <utility>

namespace Checks = DiagnosticChecks;
using GameAdsSystem::AdsManager;

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Adds a T beside `self` unless its object has one already.
template <typename T> std::string AddBeside(engine::Component& self)
{
    engine::GameObject* object = self.gameObject();
    // Taken from the type itself, so the reported name follows T.
    const std::string name = singleton_detail::ShortTypeName(typeid(T));
    // Makes the fix repeatable: a second run reports the component and adds nothing.
    if (object->GetComponent<T>())
        return name + " is already here";
    object->AddComponent<T>();
    return "added " + name;
}

// Looked up at each use and not stored, so a check that runs later sees the facade live at that
// moment. It can be null, and callers test for that.
AdsManager* Facade() { return AdsManager::instance(); }

} // namespace

// ---- ConsoleIssueFixer ----

void ConsoleIssueFixer::Awake()
{
    ConsoleIssueFixer* held = _instance.get();
    // The first copy to wake holds the place. A holder already marked for destruction does not
    // count, so a new copy can take over from it in the same frame.
    if (held && held != this && !held->destroyRequested()) {
        // Only this copy goes: its object may carry other checkers.
        Report("one is running already; this copy removes itself");
        engine::Object::Destroy(this);
        // Leaves before the base Awake, so the surplus copy is never set up as a checker.
        return;
    }
    _instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    DiagnosticChecker::Awake();
}

void ConsoleIssueFixer::Start()
{
    // A surplus copy may still get its Start before its destruction takes effect. Without this
    // test it would run the base Start although its base Awake was skipped.
    if (_instance.get() != this)
        return;
    DiagnosticChecker::Start();
    if (startGameServices)
        StartRoutine(StartGameServicesLater());
}

engine::Routine ConsoleIssueFixer::StartGameServicesLater()
{
    // Real time, so a game paused through its time scale does not hold the start back.
    co_await engine::WaitForSecondsRealtime(gameServicesDelay);
    Report("→ " + Checks::StartGameServices());
}

void ConsoleIssueFixer::Describe(DiagnosticPlan& plan)
{
    // The switches are read while the plan is built, not when its checks run, so changing one
    // afterwards does not alter a plan already described.
    plan.title = "Console issues";
    std::vector<DiagnosticCheck> checks;
    // Informative only: the helper's text becomes the detail of a pass, whatever it says.
    if (checkGameManagerObjects)
        checks.push_back({.name = "GameManager objects",
                          .probe = [] { return CheckResult::Pass(Checks::MissingComponentsOn("GameManager")); }});
    if (checkAdsManager)
        checks.push_back({.name = "AdsManager", .probe = [] {
                              AdsManager* ads = Facade();
                              return ads ? CheckResult::Pass("exists") : CheckResult::Warn("does not exist");
                          }});
    plan.Section("Scene", std::move(checks));
    if (disablePrivacyConsentManagers)
        plan.Step("Disable consent managers", [] {
            int disabled = 0;
            // The search takes in inactive objects too. Only managers still enabled are switched
            // off and counted, so a second run reports "0 disabled". The components stay on their
            // objects.
            for (PrivacyConsentManager* consent : engine::Object::FindObjectsOfType<PrivacyConsentManager>(true))
                if (consent->enabled()) {
                    consent->enabled(false);
                    ++disabled;
                }
            return std::to_string(disabled) + " disabled";
        });
}

// ---- FinalProjectValidator ----

void FinalProjectValidator::Describe(DiagnosticPlan& plan)
{
    plan.title = "Final project validation";
    std::vector<DiagnosticCheck> checks;
    // One check for each repairable manager; `true` lets it add the manager when it is missing,
    // and `critical` keeps its default of true.
    for (const Checks::ManagerName& manager : Checks::RepairableManagers())
        checks.push_back(Checks::ManagerPresent(manager, true));
    plan.Section("Managers", std::move(checks));
}

// ---- GameManagerScriptFixer ----

void GameManagerScriptFixer::Describe(DiagnosticPlan& plan)
{
    plan.title = "Game manager script";
    DiagnosticCheck check{.name = "RCGameManager on \"GameManager\"", .issueType = "Missing component",
                          .fixAction = "add RCGameManager to \"GameManager\""};
    // The order of the tests picks the result. The object must exist before it can be searched,
    // and a manager living elsewhere only warns, because adding one here would do harm. Only an
    // object without the manager, with none live elsewhere, fails, and that is the one case the
    // fix acts on.
    check.probe = [] {
        engine::GameObject* object = engine::GameObject::Find("GameManager");
        if (!object)
            return CheckResult::Warn("no object \"GameManager\"");
        if (object->GetComponent<RCGameManager>())
            return CheckResult::Pass("present");
        if (RCGameManager* live = RCGameManager::instance.get())
            return CheckResult::Warn("the live one is on " + Quoted(live->gameObject()->name()) +
                                     "; a second would destroy \"GameManager\"");
        return CheckResult::Fail("missing");
    };
    // Looks everything up again instead of trusting the probe, since the scene may have changed in
    // between. An empty text means nothing was added.
    check.fix = [] {
        engine::GameObject* object = engine::GameObject::Find("GameManager");
        if (!object || object->GetComponent<RCGameManager>() || RCGameManager::instance.get())
            return std::string();
        object->AddComponent<RCGameManager>();
        return std::string("added RCGameManager to \"GameManager\"");
    };
    plan.Section("GameManager", {std::move(check)});
    plan.Step("Remove this fixer", [this] {
        // Destroys this component alone; its object and whatever else it carries remain.
        engine::Object::Destroy(this);
        return std::string("done");
    });
}

// ---- MissingScriptReferenceFixer ----

const char* const MissingScriptReferenceFixer::ReplacementNames[10] = {
    "RCTopPanel", "RCGameManager", "RCIAPManager", "AdsManager", "DirectNetManager", "DirectNetRewardManager",
    "Config",     "AudioManager",  "UIManager",    "GameManager"};

void MissingScriptReferenceFixer::Describe(DiagnosticPlan& plan)
{
    plan.title = "Missing script references";
    plan.Section("Scan", {Checks::NoMissingScripts()});
    std::vector<DiagnosticCheck> names;
    // Both answers pass, since this section lists what could be added and adds nothing itself. The
    // lambda copies the pointer, which stays valid because the names are literals in a static
    // array.
    for (const char* name : ReplacementNames)
        names.push_back({.name = name, .probe = [name] {
                             return CheckResult::Pass(Checks::TypeExists(name) ? "a type of this name can be added"
                                                                               : "no type of this name");
                         }});
    plan.Section("Replacements by object name", std::move(names));
}

// ---- ProjectAnalysisAndFixer ----

void ProjectAnalysisAndFixer::Describe(DiagnosticPlan& plan)
{
    plan.title = "Project analysis";
    // The `true` arguments let the two DirectNet managers be added when missing. The `false` ones
    // keep the initialisation and reward checks to a report, without a restart or a forced load.
    plan.Section("Ads", {Checks::AdsFacade(), Checks::DirectNetManagerPresent(true),
                         Checks::DirectNetRewardManagerPresent(true), Checks::MediationNetManagerPresent(),
                         Checks::DirectNetInitialised(false), Checks::RewardLoaded(false)})
        .Section("Purchases", Checks::PurchaseChecks())
        .Section("Services", {Checks::GameServicesCore()})
        .Section("Privacy", Checks::PrivacyChecks());
    // These lambdas hold `this`, so the plan must not be run after the component is gone.
    plan.Fix("Add MissingScriptReferenceFixer", [this] { return AddBeside<MissingScriptReferenceFixer>(*this); })
        .Fix("Add ProjectHealthMonitor", [this] { return AddBeside<ProjectHealthMonitor>(*this); })
        .Fix("Add RewardAdDiagnosticTool", [this] { return AddBeside<RewardAdDiagnosticTool>(*this); })
        .Fix("Add TestPrefabCreator", [this] { return AddBeside<TestPrefabCreator>(*this); })
        .Step("Test-load a banner", Checks::TestLoadBanner)
        .Step("Test-load an interstitial", Checks::TestLoadInterstitial)
        .Step("Test-load a rewarded video", Checks::TestLoadReward);
}

// ---- ProjectHealthMonitor, RewardAdDiagnosticTool, RewardAdDebugger ----

void ProjectHealthMonitor::Describe(DiagnosticPlan& plan)
{
    plan.title = "Project health";
    // The managers are only reported on here, while `true` lets the ads checks mend what they can.
    plan.Section("Managers", Checks::PersistentManagers())
        .Section("Ads", Checks::AdsChecks(true))
        .Section("Purchases", Checks::PurchaseChecks());
}

void RewardAdDiagnosticTool::Describe(DiagnosticPlan& plan)
{
    plan.title = "Rewarded video diagnostics";
    // `true` on the last check lets its fix ask for a rewarded video; an uninitialised SDK is only
    // reported.
    plan.Section("Rewarded videos", {Checks::AdsFacade(), Checks::DirectNetManagerPresent(true),
                                     Checks::DirectNetRewardManagerPresent(true), Checks::DirectNetInitialised(false),
                                     Checks::RewardLoaded(true)});
}

void RewardAdDebugger::Describe(DiagnosticPlan& plan)
{
    plan.title = "Rewarded video debugger";
    DiagnosticCheck loaded = Checks::RewardLoaded(false);
    // Copied before the check's probe is replaced, so the wrapper below calls the shared probe and
    // not itself.
    auto probe = loaded.probe;
    loaded.probe = [this, probe] {
        // `_retries` links this probe to the fix below. A pass sets it back to zero, so a later
        // loss of the video gets a full set of attempts. Once the limit is reached, a result that
        // is not a pass says that the debugger gave up.
        CheckResult result = probe();
        if (result.mark == CheckMark::Pass)
            _retries = 0;
        else if (_retries >= maxRetries)
            result.detail += "; gave up after " + std::to_string(maxRetries) + " retries";
        return result;
    };
    loaded.fixAction = "force a rewarded load";
    loaded.fix = [this] {
        // With maxRetries at 3, the first three fixes ask for a load and the fourth returns an
        // empty text and asks for nothing, until a pass resets the count.
        if (_retries >= maxRetries)
            return std::string();
        // Counted before the load is asked for, so an attempt that returns an empty text uses up a
        // retry too. The second attempt's line ends in "(retry 2)".
        ++_retries;
        const std::string done = Checks::TestLoadReward();
        return done.empty() ? done : done + " (retry " + std::to_string(_retries) + ")";
    };
    plan.Section("Rewarded videos", {Checks::AdsFacade(), Checks::DirectNetManagerPresent(true),
                                     Checks::DirectNetRewardManagerPresent(true), std::move(loaded)});
}

// ---- DiagnosticTestRunner ----

void DiagnosticTestRunner::Describe(DiagnosticPlan& plan)
{
    plan.title = "Diagnostic test run";
    plan.Section("Ads", {Checks::AdsFacade(), Checks::DirectNetInitialised(false)});
    // ProjectAnalysisAndFixer adds some of the same components from its own plan. AddBeside keeps
    // that from doubling them: whichever plan comes second finds the type on the object and leaves
    // it.
    plan.Fix("Add MissingScriptReferenceFixer", [this] { return AddBeside<MissingScriptReferenceFixer>(*this); })
        .Fix("Add ProjectAnalysisAndFixer", [this] { return AddBeside<ProjectAnalysisAndFixer>(*this); })
        .Fix("Add ProjectHealthMonitor", [this] { return AddBeside<ProjectHealthMonitor>(*this); })
        .Fix("Add RewardAdDiagnosticTool", [this] { return AddBeside<RewardAdDiagnosticTool>(*this); })
        .Step("Test-load a banner", Checks::TestLoadBanner)
        .Step("Test-load an interstitial", Checks::TestLoadInterstitial)
        .Step("Test-load a rewarded video", Checks::TestLoadReward);
}

// ---- Test operations ----

void AdTestChecker::TestLoadBanner()
{
    // A tester's button: the facade's load, which shows the banner once it arrives.
    if (AdsManager* ads = Facade())
        ads->LoadBanner(AdsManager::AdNetwork::DirectNet);
    Report("→ banner load asked");
}

void AdTestChecker::TestDestroyBanner()
{
    if (AdsManager* ads = Facade())
        ads->DestroyBanner();
    Report("→ banner destroyed");
}

void AdTestChecker::TestLoadInterstitial() { Report("→ " + Checks::TestLoadInterstitial()); }

void AdTestChecker::TestShowInterstitial()
{
    if (AdsManager* ads = Facade())
        ads->ShowInterstitial();
    Report("→ interstitial shown");
}

void AdTestChecker::TestLoadRewarded()
{
    // An empty text means there was no facade to ask. It is replaced here so that the tester's
    // button still gives a readable line.
    const std::string done = Checks::TestLoadReward();
    Report("→ " + (done.empty() ? std::string("no ads facade: no rewarded video") : done));
}

void AdTestChecker::TestShowRewarded()
{
    AdsManager* ads = Facade();
    // A missing facade and a missing video give the same warning, and ShowReward is reached only
    // with a video loaded.
    if (!ads || !ads->IsRewardLoaded()) {
        ReportWarning("⚠ no rewarded video is loaded");
        return;
    }
    ads->ShowReward();
    Report("→ rewarded video shown");
}

// ---- ConsoleLogIssueFixer ----

void ConsoleLogIssueFixer::Describe(DiagnosticPlan& plan)
{
    plan.title = "Console log issues";
    plan.Section("Managers", Checks::PersistentManagers())
        .Section("Purchases", Checks::PurchaseChecks())
        .Section("DirectNet", {Checks::AdsFacade(), Checks::DirectNetManagerPresent(false),
                               Checks::DirectNetInitialised(true)});
}

void ConsoleLogIssueFixer::TestInterstitialAd()
{
    // The load is only asked for here. The show follows in a routine, to give the interstitial
    // time to arrive.
    TestLoadInterstitial();
    StartRoutine(ShowInterstitialLater());
}

// Loads only; showing the video is left to TestShowRewarded.
void ConsoleLogIssueFixer::TestRewardedAd() { TestLoadRewarded(); }

engine::Routine ConsoleLogIssueFixer::ShowInterstitialLater()
{
    // A fixed wait in real time: the show is tried when it ends, whether or not the load has
    // reported back.
    co_await engine::WaitForSecondsRealtime(interstitialShowDelay);
    TestShowInterstitial();
}

// ---- Start-up ad tests ----

void DirectNetTestScript::Describe(DiagnosticPlan& plan)
{
    plan.title = "DirectNet test";
    // All report only: the two `false` arguments mean that this test neither adds a manager nor
    // restarts the SDK.
    plan.Section("DirectNet", {Checks::SdkType("DirectNet SDK", "sdk::ads::DirectNet"), Checks::AdsFacade(),
                               Checks::DirectNetManagerPresent(false), Checks::DirectNetInitialised(false)});
    plan.Step("Load and destroy a banner", [] {
        const std::string loaded = Checks::TestLoadBanner();
        if (AdsManager* ads = Facade())
            ads->DestroyBanner();
        return loaded + ", then destroyed";
    });
}

void GameConsoleChecker::Describe(DiagnosticPlan& plan)
{
    plan.title = "Game console check";
    plan.Section("Managers", Checks::PersistentManagers())
        .Section("Ads", Checks::AdsChecks(false))
        .Step("Test-load a rewarded video", Checks::TestLoadReward)
        .Step("Test-load an interstitial", Checks::TestLoadInterstitial);
}

void QuickGameStatusCheck::Describe(DiagnosticPlan& plan)
{
    plan.title = "Quick game status";
    // Index 2 is RCIAPManager in the order of Managers(), so reordering that list would silently
    // change which manager this checks.
    plan.Section("Game", {Checks::ActiveScene(), Checks::Settings(), Checks::AdsFacade(),
                          Checks::ManagerPresent(Checks::Managers()[2], false), Checks::RewardLoaded(false)})
        .Step("Test-load a rewarded video", Checks::TestLoadReward);
}

void AdMediationTester::Describe(DiagnosticPlan& plan)
{
    plan.title = "Ad mediation test";
    plan.Section("Mediation", Checks::MediationChecks())
        .Step("Test-load a rewarded video", Checks::TestLoadReward);
}

void AdMediationTester::SwitchPrimaryNetwork(AdsManager::AdNetwork network)
{
    // Without a facade nothing is set and nothing is reported.
    if (AdsManager* ads = Facade()) {
        ads->SetPrimaryAdNetwork(network);
        Report(std::string("→ primary network now ") + AdsManager::Name(network));
    }
}

// ---- Test objects ----

void TestPrefabCreator::Describe(DiagnosticPlan& plan)
{
    plan.title = "Test canvas";
    plan.Fix("Build the test canvas", [this] { return BuildTestCanvas(); });
}

std::string TestPrefabCreator::BuildTestCanvas()
{
    // The canvas is recognised by name, so running the fix again does not stack a second set of
    // buttons.
    if (engine::GameObject::Find(CanvasName))
        return Quoted(CanvasName) + " is already there";
    auto* root = engine::RectTransform::Create(CanvasName);
    engine::GameObject* object = root->gameObject();
    engine::Object::DontDestroyOnLoad(object);
    // A high order, to draw the buttons above canvases with a lower one.
    object->AddComponent<engine::Canvas>()->sortingOrder(9000);
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The sizes below are in units of a 1080 by 1920 screen, with width and height weighing
    // equally. On a screen of 2160 by 3840 both ratios are 2, so a button of 300 by 72 covers 600
    // by 144 pixels.
    scaler->referenceResolution({1080, 1920});
    scaler->matchWidthOrHeight(0.5f);
    object->AddComponent<engine::GraphicRaycaster>();
    // Buttons get no presses without an event system. One is made only when the scene has none, so
    // that two do not compete for input.
    if (!engine::Object::FindObjectOfType<engine::EventSystem>())
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    // One small button a row down the left edge; the rest of the screen stays the game's.
    const std::pair<const char*, void (AdTestChecker::*)()> buttons[] = {
        {"Load Banner", &AdTestChecker::TestLoadBanner},
        {"Destroy Banner", &AdTestChecker::TestDestroyBanner},
        {"Load Interstitial", &AdTestChecker::TestLoadInterstitial},
        {"Show Interstitial", &AdTestChecker::TestShowInterstitial},
        {"Load Rewarded", &AdTestChecker::TestLoadRewarded},
        {"Show Rewarded", &AdTestChecker::TestShowRewarded},
    };
    // Each step of 84 is the button's height of 72 plus a gap of 12. The six rows start at -320,
    // -404, -488, -572, -656 and -740, so the last ends 812 units below the top.
    float y = -320;
    // The canvas is an object of its own and can outlive this component. The reference lets a
    // press find that out and do nothing, where a captured `this` would dangle.
    engine::Ref<TestPrefabCreator> self = this;
    for (const auto& [label, operation] : buttons) {
        auto* rect = engine::RectTransform::Create(label, root);
        // Anchors and pivot all sit at the top left, so the position is that of the button's top
        // left corner and a negative y goes down the screen.
        rect->anchorMin({0, 1});
        rect->anchorMax({0, 1});
        rect->pivot({0, 1});
        rect->sizeDelta({300, 72});
        rect->anchoredPosition({16, y});
        y -= 84;
        // Besides the dark backing, the image gives the raycaster a graphic to hit, without which
        // the button could not be pressed.
        rect->gameObject()->AddComponent<engine::Image>()->color({0.1f, 0.1f, 0.1f, 0.8f});
        auto* button = rect->gameObject()->AddComponent<engine::Button>();
        // A structured binding cannot be captured by every compiler we build with: copy it.
        auto test = operation;
        button->onClick.Subscribe([self, test] {
            if (TestPrefabCreator* creator = self.get())
                (creator->*test)();
        });
        auto* textRect = engine::RectTransform::Create("Text", rect);
        textRect->Stretch();
        auto* text = textRect->gameObject()->AddComponent<engine::Text>();
        text->font(Tessaly::Promo::PromoOverlay::GetBuiltinFont());
        text->text(label);
        text->fontSize(30);
        text->color({1, 1, 1, 1});
        text->alignment(engine::TextAnchor::MiddleCenter);
        // Keeps the label out of the raycast, so a press lands on the button's image behind it.
        text->raycastTarget(false);
    }
    return "built " + Quoted(CanvasName) + " with " + std::to_string(std::size(buttons)) + " buttons";
}

void MediationTestPrefabCreator::Describe(DiagnosticPlan& plan)
{
    plan.title = "Mediation test objects";
    plan.Fix("Build the test object", [] {
        // Tested by name first, so a second run leaves the checkers and managers from the first as
        // they are.
        if (engine::GameObject::Find(ObjectName))
            return Quoted(ObjectName) + " is already there";
        engine::GameObject* object = engine::GameObject::Create(ObjectName);
        object->AddComponent<MediationStatusChecker>();
        object->AddComponent<DirectNetMediationValidator>();
        std::string made = "built " + Quoted(ObjectName) + " with the mediation checkers";
        // The consent manager and the bridge are each made only when no live one exists. The
        // consent manager gets an object under its own name, while the bridge shares the test
        // object. The text collects what was made and what was kept.
        if (!PrivacyConsentManager::Instance()) {
            engine::GameObject::Create(PrivacyConsentManager::ObjectName)->AddComponent<PrivacyConsentManager>();
            made += ", a consent manager";
        } else {
            made += "; the live consent manager kept";
        }
        if (!GameAdsSystem::MediationBridge::Instance()) {
            object->AddComponent<GameAdsSystem::MediationBridge>();
            made += ", a mediation bridge";
        } else {
            made += "; the live mediation bridge kept";
        }
        return made;
    });
}

void DirectNetMediationInstaller::Describe(DiagnosticPlan& plan)
{
    plan.title = "DirectNet mediation install";
    plan.Section("SDKs", {Checks::SdkType("DirectNet SDK", "sdk::ads::DirectNet"),
                          Checks::SdkType("MediationNet SDK", "sdk::ads::mediation::MobileAds")});
    plan.Fix("Consent", [] {
        // The same rule as in the mediation test objects: a live consent manager is kept, so
        // running either fix after the other does not make a second.
        if (PrivacyConsentManager::Instance())
            return std::string("a consent manager exists");
        engine::GameObject::Create(PrivacyConsentManager::ObjectName)->AddComponent<PrivacyConsentManager>();
        return std::string("made \"PrivacyConsentManager\"");
    });
    // Only reports a line; nothing is installed by this step.
    plan.Step("Install the adapter", [] {
        return std::string("an adapter package can not be imported while the game runs");
    });
}

// ---- PromoOverlayTester ----

void PromoOverlayTester::Describe(DiagnosticPlan& plan)
{
    plan.title = "Promo overlay test";
    plan.Step("Show the overlay", [this] {
        return ShowOverlay() ? std::string("shown") : std::string("one is showing already");
    });
}

bool PromoOverlayTester::ShowOverlay()
{
    // `true` counts inactive overlays too, so a hidden one also blocks a new one. False means that
    // nothing was opened.
    if (engine::Object::FindObjectOfType<Tessaly::Promo::PromoOverlay>(true))
        return false;
    Tessaly::Promo::PromoOverlay::Show();
    return true;
}

void PromoOverlayTester::Update()
{
    // Reacts once for each press, not for every frame the key is held. It goes through the same
    // test as the plan's step, so repeated presses do not stack overlays.
    if (engine::Input::GetKeyDown(engine::KeyCode::P))
        Report(ShowOverlay() ? "→ overlay shown (P)" : "→ overlay showing already (P)");
}
