/*
 * Exercises the diagnostic checkers in two layers: first the shared framework through a probe with
 * made-up checks, then the real checkers against live managers and sandbox ads. A checker runs a
 * plan of checks, repairs and steps, logs a report and keeps the results, so the tests compare its
 * accessors, the captured log and the scene itself. Most of the timing comes from Wait, which
 * steps the clock and flushes SDK callbacks; a direct RunDiagnostics call needs no waiting. A
 * recurring rule is that a repair or test object must not duplicate or remove something that is
 * already live.
 */
#include "Scripts/AdsManager/Ad/AdsTestFixture.h"

#include "AdsManager/Ad/Diagnostics/DiagnosticCheckers.h"
#include "AdsManager/Ad/Diagnostics/DiagnosticChecks.h"
#include "AdsManager/Ad/Diagnostics/DiagnosticsInstaller.h"
#include "AdsManager/Ad/MediationBridge.h"
#include "AdsManager/Ad/PrivacyConsentManager.h"
#include "Game/Config.h"
#include "Game/RCGameManager.h"
#include "Game/RCIAPManager.h"
#include "Game/RCSceneManager.h"
#include "Promo/PromoOverlay.h"

#include "sdk/services/GameServices.h"

#include "engine/core/GameObject.h"
#include "engine/device/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A checker made of the checks a test hands it, to see the framework on its own.
class ProbeChecker final : public DiagnosticChecker {
public:
    // The first report is due 2 s after start and the next ones 5 s apart, so at about 2, 7 and 12
    // s.
    ProbeChecker() : DiagnosticChecker({.delay = 2, .interval = 5}) { }
    std::vector<DiagnosticCheck> checks;
    int onceRuns = 0;
    int everyRuns = 0;
    int fixStepRuns = 0;

protected:
    // The counters tell apart the three kinds of step: "Once" keeps the default and runs on the
    // first pass, "Every" passes false and runs on each pass, and "Change" runs just when auto-fix
    // is on. "Once" returns a text and the others an empty one, which covers both forms of the
    // action line in the report.
    void Describe(DiagnosticPlan& plan) override
    {
        plan.title = "Probe";
        plan.Section("First", checks)
            .Step("Once", [this] { ++onceRuns; return std::string("ran"); })
            .Step("Every", [this] { ++everyRuns; return std::string(); }, false)
            .Fix("Change", [this] { ++fixStepRuns; return std::string(); }, false);
    }
};

// A check with a repair. The fix reports success through its text: "mended" counts as repaired,
// while an empty string means that the failure stays.
DiagnosticCheck Fixed(std::string name, CheckResult result, bool mends, bool critical = false)
{
    return {.name = std::move(name),
            .probe = [result] { return result; },
            .issueType = "Test",
            .fixAction = "mend it",
            .fix = [mends] { return mends ? std::string("mended") : std::string(); },
            .critical = critical};
}

// A check without a repair, so a failure it reports stays a failure even with auto-fix on.
DiagnosticCheck Plain(std::string name, CheckResult result, bool critical = false)
{
    return {.name = std::move(name), .probe = [result] { return result; }, .critical = critical};
}

class DiagnosticsTest : public AdsTest {
protected:
    // The settings are made inside Spawn's callback so that they are in place before the checker
    // first looks at them. Tests that call RunDiagnostics themselves can turn runOnStart off to be
    // sure of a single run.
    ProbeChecker* Probe(std::vector<DiagnosticCheck> checks, bool autoFix = true, bool runOnStart = true)
    {
        return Spawn<ProbeChecker>("Probe", [&](ProbeChecker& c) {
            c.checks = std::move(checks);
            c.autoFix = autoFix;
            c.runOnStart = runOnStart;
        });
    }

    // The log lines from the last "===" header on.
    std::vector<std::string> LastReport() const
    {
        // Each header found replaces the one before, so the last report wins. Section lines begin
        // with "---" and do not match. With no header at all, start stays at the end and the
        // result is empty.
        const auto lines = log.Messages();
        auto start = lines.end();
        for (auto it = lines.begin(); it != lines.end(); ++it)
            if (it->starts_with("=== "))
                start = it;
        return {start, lines.end()};
    }

    // The six managers the final validator knows, each on its usual object.
    void SpawnManagers()
    {
        Spawn<RCGameManager>("GameManager");
        Spawn<RCIAPManager>("IAPManager");
        Spawn<RCSceneManager>("SceneManager");
        Spawn<Config>("Config");
        StartAds(WithoutRewardManager());
        Step();
    }
};

TEST_F(DiagnosticsTest, AReportRunsAfterItsDelayThenAtItsIntervalAndNotAtAllWithTheSwitchOff)
{
    // This probe keeps runOnStart at true, so nothing but the clock triggers it; the second one
    // differs in that switch alone.
    auto* checker = Probe({Plain("a", CheckResult::Pass("fine"))});
    auto* off = Spawn<ProbeChecker>("Off", [](ProbeChecker& c) { c.runOnStart = false; });
    Wait(1.9);
    EXPECT_EQ(checker->runCount(), 0) << "waits for its delay";
    EXPECT_EQ(checker->healthStatus(), SystemHealthStatus::Unknown);
    Wait(0.2);
    EXPECT_EQ(checker->runCount(), 1);
    // About 12.1 s have now passed, so the runs at 2, 7 and 12 s are done and the one at 17 s is
    // not.
    Wait(10);
    EXPECT_EQ(checker->runCount(), 3) << "then every 5 s";
    EXPECT_EQ(checker->onceRuns, 1) << "a one-off step runs on the first pass only";
    EXPECT_EQ(checker->everyRuns, 3);
    EXPECT_EQ(off->runCount(), 0);
}

TEST_F(DiagnosticsTest, TheReportHasItsSectionsMarksAndSummaryUnderTheClassName)
{
    auto* checker = Probe({Plain("a", CheckResult::Pass("fine")), Plain("b", CheckResult::Warn("slow")),
                           Fixed("c", CheckResult::Fail("broken"), true)});
    // Called directly, before any frame has passed, so this is the first pass and the one-off step
    // belongs to it.
    checker->RunDiagnostics();
    // The exact list also fixes the order: a repair is reported right below its failed check, and
    // the actions follow all the sections. The mended failure still counts as failed, with "(1
    // fixed)" beside it, yet it lowers the health no further than the warning does.
    EXPECT_THAT(LastReport(), ElementsAre("=== [ProbeChecker] Probe ===", "--- First ---", "[ProbeChecker] ✓ a: fine",
                                          "[ProbeChecker] ⚠ b: slow", "[ProbeChecker] ✗ c: broken",
                                          "[ProbeChecker] ↻ fixed: mended", "--- Actions ---",
                                          "[ProbeChecker] → Once: ran", "[ProbeChecker] → Every",
                                          "[ProbeChecker] → Change", "--- Summary ---",
                                          "[ProbeChecker] 1 passed, 1 failed (1 fixed), 1 warnings: health Good"));
    // A failed check is logged as a warning, not as an error, so a report can not be mistaken for
    // a fault of the game.
    EXPECT_THAT(log.Messages(engine::LogType::Warning), Contains("[ProbeChecker] ✗ c: broken"));
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << "a report is no error";
    // The three lists hold names without details, and a mended check stays in failedChecks;
    // whether it was repaired is read from its issue.
    EXPECT_THAT(checker->passedChecks(), ElementsAre("a"));
    EXPECT_THAT(checker->warnings(), ElementsAre("b"));
    EXPECT_THAT(checker->failedChecks(), ElementsAre("c"));
    ASSERT_EQ(checker->issues().size(), 1u);
    const DiagnosticIssue& issue = checker->issues()[0];
    EXPECT_EQ(issue.type, "Test");
    EXPECT_EQ(issue.description, "c: broken");
    EXPECT_EQ(issue.fixAction, "mend it");
    EXPECT_TRUE(issue.fixed);
}

TEST_F(DiagnosticsTest, HealthFollowsTheWorstMarkLeftAfterTheFixes)
{
    // Health has four levels here and status three: Excellent and Good both map to Healthy,
    // Warning to Warning and Critical to Error.
    struct Case {
        const char* what;
        std::vector<DiagnosticCheck> checks;
        bool autoFix;
        SystemHealthStatus health;
        SystemStatus status;
    };
    // A critical check matters only while its failure remains: mended, it ends at Good, and left
    // alone at Critical. An exception in a probe counts as a failure of that check, so the
    // critical one that throws ends at Critical as well.
    const Case cases[] = {
        {"all pass", {Plain("a", CheckResult::Pass())}, true, SystemHealthStatus::Excellent, SystemStatus::Healthy},
        {"a warning", {Plain("a", CheckResult::Warn("w"))}, true, SystemHealthStatus::Good, SystemStatus::Healthy},
        {"a failure mended", {Fixed("a", CheckResult::Fail("f"), true, true)}, true, SystemHealthStatus::Good,
         SystemStatus::Healthy},
        {"a failure, auto-fix off", {Fixed("a", CheckResult::Fail("f"), true)}, false, SystemHealthStatus::Warning,
         SystemStatus::Warning},
        {"a fix that could not mend", {Fixed("a", CheckResult::Fail("f"), false)}, true,
         SystemHealthStatus::Warning, SystemStatus::Warning},
        {"a critical failure left", {Plain("a", CheckResult::Pass()), Plain("b", CheckResult::Fail("f"), true)}, true,
         SystemHealthStatus::Critical, SystemStatus::Error},
        {"a probe that throws",
         {{.name = "a", .probe = []() -> CheckResult { throw std::runtime_error("boom"); }, .critical = true}}, true,
         SystemHealthStatus::Critical, SystemStatus::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new checker for each case starts its counters at zero, and with runOnStart off the
        // call below is its one run, so fixStepRuns can be compared with exactly 1 or 0.
        auto* checker = Probe(c.checks, c.autoFix, false);
        checker->RunDiagnostics();
        EXPECT_EQ(checker->healthStatus(), c.health);
        EXPECT_EQ(checker->systemStatus(), c.status);
        EXPECT_EQ(checker->fixStepRuns, c.autoFix ? 1 : 0) << "changing steps only with auto-fix";
    }
    // The exception's own text becomes the detail of the failure line. The log gathers the lines
    // of all the cases, so it can be searched after the loop.
    EXPECT_THAT(log.Messages(engine::LogType::Warning), Contains("[ProbeChecker] ✗ a: the check failed: boom"));
}

TEST_F(DiagnosticsTest, TheFinalValidatorReportsAHealthySetUpAndRepairsABrokenOne)
{
    SpawnManagers();
    // No Step is needed before the checks below, because this validator runs during its creation.
    auto* healthy = Spawn<FinalProjectValidator>("Checks");
    EXPECT_EQ(healthy->runCount(), 1) << "validates as it is created";
    EXPECT_EQ(healthy->healthStatus(), SystemHealthStatus::Excellent);
    // One pass for each of the six managers that SpawnManagers set up.
    EXPECT_EQ(healthy->passedChecks().size(), 6u);
    EXPECT_THAT(LastReport(), Contains("[FinalProjectValidator] ✓ RCIAPManager: present"));
    EXPECT_THAT(LastReport(), Contains("--- Managers ---"));

    // Broken: the purchase manager's object lost its component, the scene loader's object is
    // gone; the game manager lives on an object of another name.
    engine::Object::Destroy(RCIAPManager::instance.get());
    // The two losses differ on purpose: above just the component goes and its object stays, here
    // the whole object goes. The repair must handle both, by adding to an existing object and by
    // making a new one. The Step that follows lets the destructions take effect before the next
    // validator looks.
    engine::Object::Destroy(RCSceneManager::instance->gameObject());
    Step();
    // autoFix has to be switched off in the callback; set after Spawn returned, it would come too
    // late, as the validator would already have run and repaired.
    auto* before = Spawn<FinalProjectValidator>("Report", [](FinalProjectValidator& v) { v.autoFix = false; });
    EXPECT_EQ(before->healthStatus(), SystemHealthStatus::Critical);
    EXPECT_THAT(before->failedChecks(), ElementsAre("RCIAPManager", "RCSceneManager"));
    ASSERT_EQ(before->issues().size(), 2u);
    EXPECT_EQ(before->issues()[0].type, "Missing manager");
    EXPECT_EQ(before->issues()[0].fixAction, "add RCIAPManager to \"IAPManager\"");
    EXPECT_FALSE(before->issues()[0].fixed);
    EXPECT_FALSE(RCIAPManager::instance) << "nothing added without auto-fix";

    // The same faults with auto-fix on: both are mended, so the health rises from Critical to
    // Good, not to Excellent, as the failures still count in this run.
    auto* fixer = Spawn<FinalProjectValidator>("Fix");
    EXPECT_EQ(fixer->healthStatus(), SystemHealthStatus::Good);
    ASSERT_TRUE(RCIAPManager::instance);
    EXPECT_EQ(RCIAPManager::instance->gameObject(), engine::GameObject::Find("IAPManager"));
    ASSERT_TRUE(RCSceneManager::instance);
    EXPECT_EQ(RCSceneManager::instance->gameObject()->name(), "SceneManager") << "made when missing";
    // The count must be exactly one for the managers that were never broken as well: 0 would mean
    // a failed repair, 2 a needless one.
    for (const auto& manager : DiagnosticChecks::RepairableManagers())
        EXPECT_EQ(DiagnosticChecks::InstanceCount(manager.typeName), 1) << manager.typeName;
}

TEST_F(DiagnosticsTest, NoRepairMakesASecondManagerWhereALiveOneIsOnAnotherObject)
{
    // The manager lives on "Managers" while the object a repair would use, "GameManager", has
    // none. A repair that looked just at that object would add a second manager.
    auto* live = Spawn<RCGameManager>("Managers");
    auto* target = engine::GameObject::Create("GameManager");
    Spawn<FinalProjectValidator>("Fix");
    auto* fixer = Spawn<GameManagerScriptFixer>("ScriptFix");
    Step();
    EXPECT_EQ(RCGameManager::instance.get(), live);
    EXPECT_EQ(DiagnosticChecks::InstanceCount("RCGameManager"), 1);
    EXPECT_FALSE(target->destroyRequested()) << "a copy on it would have destroyed the object";
    EXPECT_EQ(target->GetComponent<RCGameManager>(), nullptr);
    // The checker is looked up again through its object, since the pointer from Spawn must not be
    // used once the component has removed itself.
    EXPECT_EQ(engine::GameObject::Find("ScriptFix")->GetComponent<GameManagerScriptFixer>(), nullptr)
        << "the script fixer removes itself either way";
    (void)fixer;
}

TEST_F(DiagnosticsTest, TheScriptFixerGivesGameManagerItsComponentThenRemovesItself)
{
    // The target is made first and left empty, so the manager found later can have come only from
    // the fixer.
    auto* target = engine::GameObject::Create("GameManager");
    auto* holder = engine::GameObject::Create("Holder");
    holder->AddComponent<GameManagerScriptFixer>();
    Step();
    ASSERT_TRUE(RCGameManager::instance);
    EXPECT_EQ(RCGameManager::instance->gameObject(), target);
    EXPECT_EQ(holder->GetComponent<GameManagerScriptFixer>(), nullptr);
    EXPECT_FALSE(holder->destroyRequested()) << "only the component goes";
}

TEST_F(DiagnosticsTest, TheConsoleIssueFixerDisablesConsentOnceStartsServicesOnceAndStaysSingle)
{
    int initializations = 0;
    std::string state = "Uninitialized";
    sdk::services::ReflectedType core;
    core.properties["State"] = [&] { return state; };
    core.methods["InitializeAsync"] = [&] { ++initializations; state = "Initialized"; };
    sdk::services::TypeRegistry::Register(RCIAPManager::DefaultGameServicesTypeName, core);

    auto* consent = Spawn<PrivacyConsentManager>(PrivacyConsentManager::ObjectName);
    auto* fixer = Spawn<ConsoleIssueFixer>("Fixers");
    auto* other = engine::GameObject::Create("Others");
    // The second fixer shares its object with another checker, which shows whether the later copy
    // removes just its own component or the whole object.
    other->AddComponent<FinalErrorCheck>();
    other->AddComponent<ConsoleIssueFixer>();
    Step();
    EXPECT_FALSE(consent->enabled());
    EXPECT_EQ(ConsoleIssueFixer::instance(), fixer);
    EXPECT_EQ(other->GetComponent<ConsoleIssueFixer>(), nullptr) << "the later copy removed itself";
    EXPECT_NE(other->GetComponent<FinalErrorCheck>(), nullptr) << "and left its object's other checkers";

    // The services are due at 2 s: at about 1.5 s nothing has been called, and at about 2.5 s
    // exactly one call has been made.
    Wait(1.5);
    EXPECT_EQ(initializations, 0) << "the services start 2 s after start";
    Wait(1);
    EXPECT_EQ(initializations, 1);

    // Consent is switched back on by hand. The 11 s that follow hold at least two more reports,
    // and a fixer that disabled consent on each pass would undo this.
    consent->enabled(true);
    Wait(11);
    EXPECT_GE(fixer->runCount(), 3) << "every 5 s";
    EXPECT_TRUE(consent->enabled()) << "consent managers are disabled once";
    EXPECT_EQ(initializations, 1);
}

TEST_F(DiagnosticsTest, HealthAndRewardCheckersAddMissingDirectNetManagersToTheFacade)
{
    // Built by hand because StartAds adds the reward manager itself, and here it must be missing.
    // The object stays inactive until its components are on it.
    auto* go = engine::GameObject::Create("AdsManager");
    go->SetActive(false);
    go->AddComponent<ads::DirectNetManager>();
    facade = go->AddComponent<ads::AdsManager>();
    go->SetActive(true);
    ASSERT_EQ(facade->directNetRewardManager(), nullptr);

    auto* monitor = Spawn<ProjectHealthMonitor>("Monitor");
    // One frame is enough for the monitor to find the gap, add the component and connect it to the
    // facade.
    Step();
    ASSERT_NE(facade->directNetRewardManager(), nullptr);
    EXPECT_EQ(facade->directNetRewardManager()->gameObject(), go);
    EXPECT_EQ(go->GetComponents<ads::DirectNetRewardManager>().size(), 1u);
    // The monitor may list other issues too, so the test looks for one that is both of the right
    // type and marked as fixed.
    EXPECT_TRUE(std::any_of(monitor->issues().begin(), monitor->issues().end(),
                            [](const DiagnosticIssue& i) { return i.fixed && i.type == "Missing component"; }));

    // Once the SDK is up, the monitor's reload fills the rewarded slot.
    Wait(31);
    EXPECT_TRUE(facade->directNetManager()->IsRewardAdLoaded);
    EXPECT_EQ(go->GetComponents<ads::DirectNetRewardManager>().size(), 1u) << "nothing added twice";
}

TEST_F(DiagnosticsTest, TheRewardDebuggerForcesAtMostThreeLoadsWhileVideosFail)
{
    // With NoFill set for rewarded videos the slot stays empty, so the debugger has a reason to
    // retry in each report.
    Sandbox(R"({"directNet": {"rewardedFailure": "NoFill"}})");
    StartAds(WithoutRewardManager());
    auto* debugger = Spawn<RewardAdDebugger>("Debugger");
    Wait(40);
    // Seven or more reports against three retries show that the limit held, not that time ran out
    // before a fourth.
    EXPECT_GE(debugger->runCount(), 7);
    EXPECT_EQ(debugger->retries(), 3);
    // The retries are also counted in the log, so the limit is checked against what was reported
    // and not just against the checker's own counter.
    const auto lines = log.Messages();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("(retry ") != std::string::npos; }), 3);
    EXPECT_THAT(LastReport(), Contains(HasSubstr("gave up after 3 retries")));
}

TEST_F(DiagnosticsTest, TestLoadsPutNoBannerInFrontOfThePlayer)
{
    StartAds(WithoutRewardManager());
    // The SDK must be up before the test objects are made, or their loads could not be judged; the
    // next line makes sure of it.
    Wait(1);
    ASSERT_TRUE(direct->isInitialized());
    auto* holder = engine::GameObject::Create("Tests");
    holder->AddComponent<DirectNetTestScript>();
    holder->AddComponent<ProjectAnalysisAndFixer>();
    holder->AddComponent<DiagnosticTestRunner>();
    // Looking after each tenth of a second, for 6 s in all, catches a banner that appears and is
    // gone again, which a single look at the end would miss.
    for (int i = 0; i < 60; ++i) {
        Wait(0.1);
        ASSERT_FALSE(sdk::ads::SandboxAds::bannerShown()) << "at " << i / 10.0 << " s";
    }
    const auto lines = log.Messages();
    // Three such lines, one for each of the three checkers, prove that banners really were loaded;
    // otherwise the loop above would pass with nothing happening.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("loaded, destroyed unseen") != std::string::npos; }),
              3)
        << "each of them test-loaded one";
}

TEST_F(DiagnosticsTest, TheTestCanvasButtonsLoadAndShowOnlyWhatIsLoaded)
{
    StartAds(WithoutRewardManager());
    Wait(1);
    Spawn<TestPrefabCreator>("Creator");
    Step();
    // Raises the button's click event directly, with no pointer input. The ASSERT inside leaves
    // just this lambda, so after a missing button the test still goes on to its next line.
    auto press = [](const char* label) {
        auto* object = engine::GameObject::Find(std::string(TestPrefabCreator::CanvasName) + "/" + label);
        ASSERT_NE(object, nullptr) << label;
        object->GetComponent<engine::Button>()->onClick.Raise();
    };
    // Pressed before anything is loaded, to see the warning; after the load below the same button
    // must show the video.
    press("Show Rewarded");
    EXPECT_THAT(log.Messages(engine::LogType::Warning), Contains("[TestPrefabCreator] ⚠ no rewarded video is loaded"));
    press("Load Rewarded");
    Wait(2);
    EXPECT_TRUE(direct->IsRewardAdLoaded);
    press("Show Rewarded");
    Step();
    EXPECT_THAT(log.Messages(), Contains("[TestPrefabCreator] → rewarded video shown"));
    Spawn<TestPrefabCreator>("Second");
    Step();
    // Other canvases may exist, so they are counted by name; a second creator must not add one
    // under the same name.
    const auto canvases = engine::Object::FindObjectsOfType<engine::Canvas>(true);
    EXPECT_EQ(std::count_if(canvases.begin(), canvases.end(),
                            [](engine::Canvas* c) { return c->gameObject()->name() == TestPrefabCreator::CanvasName; }),
              1)
        << "one test canvas";
}

TEST_F(DiagnosticsTest, TestObjectsKeepTheLiveConsentManagerAndBridge)
{
    StartAds(WithoutRewardManager());
    Step();
    ASSERT_NE(PrivacyConsentManager::Instance(), nullptr) << "the facade made one";
    auto* holder = engine::GameObject::Create("Holder");
    // Both components can set up consent or mediation objects of their own, but the facade has
    // already made them, so after 2 s there must still be one of each.
    holder->AddComponent<MediationTestPrefabCreator>();
    holder->AddComponent<DirectNetMediationInstaller>();
    Wait(2);
    auto* test = engine::GameObject::Find(MediationTestPrefabCreator::ObjectName);
    ASSERT_NE(test, nullptr);
    EXPECT_NE(test->GetComponent<MediationStatusChecker>(), nullptr);
    EXPECT_EQ(engine::Object::FindObjectsOfType<PrivacyConsentManager>(true).size(), 1u);
    EXPECT_EQ(engine::Object::FindObjectsOfType<ads::MediationBridge>(true).size(), 1u);
    EXPECT_FALSE(holder->destroyRequested());
}

TEST_F(DiagnosticsTest, TheInstallerMakesAConsentManagerOnlyWhenThereIsNone)
{
    // No facade is started here, so the consent manager found later is the installer's work and
    // not one made by the ads.
    Spawn<DirectNetMediationInstaller>("Installer");
    Wait(1.5);
    ASSERT_NE(PrivacyConsentManager::Instance(), nullptr);
    EXPECT_EQ(PrivacyConsentManager::Instance()->gameObject()->name(), "PrivacyConsentManager");
    EXPECT_THAT(log.Messages(), Contains(HasSubstr("can not be imported while the game runs")));
}

TEST_F(DiagnosticsTest, ThePromoTesterShowsTheOverlayAtStartAndOnPButNeverTwoAtOnce)
{
    auto* tester = Spawn<PromoOverlayTester>("Tester");
    Step();
    auto overlays = [] { return engine::Object::FindObjectsOfType<Tessaly::Promo::PromoOverlay>(true).size(); };
    EXPECT_EQ(overlays(), 1u);
    // Press and release each get their own input frame and Step. Without the release, P would
    // still be held at the second call and would not count as a new press.
    auto pressP = [] {
        engine::Input::BeginFrame();
        engine::Input::OnKeyEvent(engine::KeyCode::P, true);
        Step();
        engine::Input::BeginFrame();
        engine::Input::OnKeyEvent(engine::KeyCode::P, false);
        Step();
    };
    // The overlay from the start is still up, so this press must add nothing.
    pressP();
    EXPECT_EQ(overlays(), 1u) << "one is showing";
    engine::Object::FindObjectOfType<Tessaly::Promo::PromoOverlay>(true)->Dismiss();
    // A dismissed overlay needs some time to go; the ASSERT makes sure it has gone before P is
    // tried again.
    Wait(2);
    ASSERT_EQ(overlays(), 0u);
    pressP();
    EXPECT_EQ(overlays(), 1u);
    // A direct call is refused as well while an overlay is up, and says so by returning false.
    EXPECT_FALSE(tester->ShowOverlay());
}

TEST_F(DiagnosticsTest, TheMissingScriptScanFindsNoneAndNamesWhatCouldReplaceThem)
{
    auto* scan = Spawn<MissingScriptReferenceFixer>("Scan");
    scan->RunDiagnostics();
    // A name without a type is listed with a pass mark, as for AudioManager below, so it does not
    // lower the health.
    EXPECT_EQ(scan->healthStatus(), SystemHealthStatus::Excellent);
    EXPECT_THAT(LastReport(), Contains(HasSubstr("✓ Missing scripts: none on")));
    EXPECT_THAT(LastReport(), Contains("[MissingScriptReferenceFixer] ✓ RCIAPManager: a type of this name can be added"));
    EXPECT_THAT(LastReport(), Contains("[MissingScriptReferenceFixer] ✓ AudioManager: no type of this name"));
}

TEST(DiagnosticsInstaller, ParsesNamesAndAllAndReportsUnknownOnes)
{
    std::vector<std::string> unknown;
    // The input holds stray spaces, a repeated name and a trailing comma: names are trimmed, the
    // repeat is dropped, the empty last entry is no unknown name, and the order of first mention
    // is kept.
    EXPECT_THAT(DiagnosticsInstaller::Parse(" ProjectSummary, FinalErrorCheck ,ProjectSummary,", unknown),
                ElementsAre("ProjectSummary", "FinalErrorCheck"));
    EXPECT_TRUE(unknown.empty());
    // "all" stands for the complete list, and the checker named before it is not added twice: 39
    // names, not 40. The number is fixed here, so adding or removing a checker means changing it.
    const auto all = DiagnosticsInstaller::Parse("FinalErrorCheck,all", unknown);
    EXPECT_EQ(all.size(), DiagnosticsInstaller::Names().size());
    EXPECT_EQ(all.size(), 39u);
    // The same vector is passed again; it was empty until now, so "Nope" comes from this call, and
    // the valid name beside it is not reported.
    DiagnosticsInstaller::Parse("Nope,ProjectSummary", unknown);
    EXPECT_THAT(unknown, ElementsAre("Nope"));
}

} // namespace
