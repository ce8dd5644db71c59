// The diagnostic components that only report.

#include "AdsManager/Ad/Diagnostics/DiagnosticCheckers.h"

#include "AdsManager/Ad/Diagnostics/DiagnosticChecks.h"
#include "AdsManager/Ad/PrivacyConfigManager.h"
#include "Game/Config.h"

#include "engine/core/Scene.h"
#include "engine/device/Application.h"

namespace Checks = DiagnosticChecks;
using GameAdsSystem::AdsManager;

namespace {

// The game's own types, found by name as a build check would.
std::vector<DiagnosticCheck> GameTypeChecks()
{
    // One check per entry of Managers(), in the order of that table. The type name is passed
    // twice, as the label and as the name to look up, so a report line shows exactly the name that
    // was searched for.
    std::vector<DiagnosticCheck> checks;
    for (const Checks::ManagerName& manager : Checks::Managers())
        checks.push_back(Checks::SdkType(manager.typeName, manager.typeName));
    return checks;
}

// The facade is fetched inside the probe, so the result reflects the moment the check runs and not
// the moment the plan was described. A missing facade gives a warning, not a pass with an empty
// status.
DiagnosticCheck MediationStatusOfFacade()
{
    return {.name = "Facade mediation", .probe = [] {
                AdsManager* ads = AdsManager::instance();
                return ads ? CheckResult::Pass(ads->GetMediationStatus()) : CheckResult::Warn("no ads facade");
            }};
}

// Turns a text function into a check that passes whatever the text says, an empty string included.
// It suits values a reader should see but that the report does not judge.
DiagnosticCheck Line(std::string name, std::function<std::string()> text)
{
    // The function is moved into the probe, which then owns it. The text is produced each time the
    // probe runs, so building the plan reads no value.
    return {.name = std::move(name), .probe = [text = std::move(text)] { return CheckResult::Pass(text()); }};
}

} // namespace

void AdsManagerChecker::Describe(DiagnosticPlan& plan)
{
    plan.title = "Ads manager check";
    // AdsChecks already gives a list, while the single PrimaryNetwork check needs braces to become
    // one. Sections are chained in the order they are added.
    plan.Section("Ads", Checks::AdsChecks(false)).Section("Networks", {Checks::PrimaryNetwork()});
}

void BuildErrorFixer::Describe(DiagnosticPlan& plan)
{
    plan.title = "Build errors";
    plan.Section("Managers", Checks::PersistentManagers()).Section("Scripts", {Checks::NoMissingScripts()});
}

// Covers the types from TypeChecks as well as the game's own managers. CompilationStatusVerifier
// takes just the second group.
void CompilationErrorChecker::Describe(DiagnosticPlan& plan)
{
    plan.title = "Compilation check";
    plan.Section("SDK types", Checks::TypeChecks()).Section("Game types", GameTypeChecks());
}

// The widest plan here, with seven sections. It reuses the shared check lists whole, so a check
// added to one of those lists turns up here without an edit.
void ComprehensiveSystemStatusChecker::Describe(DiagnosticPlan& plan)
{
    plan.title = "System status";
    plan.Section("Game", {Checks::ActiveScene(), Checks::Settings(), Checks::Sounds(), Checks::DebugSwitch()})
        .Section("Managers", Checks::PersistentManagers())
        .Section("Ads", Checks::AdsChecks(false))
        .Section("Mediation", Checks::MediationChecks())
        .Section("Purchases", Checks::PurchaseChecks())
        .Section("Privacy", Checks::PrivacyChecks())
        .Section("Services", {Checks::GameServicesCore()});
}

void FinalBuildValidator::Describe(DiagnosticPlan& plan)
{
    plan.title = "Final build validation";
    // The two settings checks are picked one by one, so a new one has to be added to this list by
    // hand.
    plan.Section("Managers", Checks::PersistentManagers())
        .Section("Settings", {Checks::AdIds(), Checks::ProductsConfigured()});
}

void FinalCompilationValidation::Describe(DiagnosticPlan& plan)
{
    plan.title = "Final compilation validation";
    plan.Section("Types", Checks::TypeChecks());
}

void FinalErrorCheck::Describe(DiagnosticPlan& plan)
{
    plan.title = "Final error check";
    plan.Section("Managers", Checks::PersistentManagers())
        .Section("Scripts", {Checks::NoMissingScripts()})
        .Section("Ads", {Checks::AdsFacade(), Checks::DirectNetInitialised(false)});
}

void FinalGameStatusVerifier::Describe(DiagnosticPlan& plan)
{
    plan.title = "Final game status";
    plan.Section("Game", {Checks::ActiveScene(), Checks::Settings(), Checks::Sounds()})
        .Section("Managers", Checks::PersistentManagers());
}

void FinalProjectStatusCheck::Describe(DiagnosticPlan& plan)
{
    plan.title = "Final project status";
    plan.Section("Managers", Checks::PersistentManagers())
        .Section("Ads", Checks::AdsChecks(false))
        .Section("Purchases", Checks::PurchaseChecks());
}

void MediationStatusChecker::Describe(DiagnosticPlan& plan)
{
    plan.title = "Mediation status";
    // Puts two views side by side: the shared mediation checks and the status text the facade
    // itself gives. A difference between them shows in one report.
    plan.Section("Mediation", Checks::MediationChecks()).Section("Facade", {MediationStatusOfFacade()});
}

// The same two views as MediationStatusChecker, with the ad ids between them.
void MediationStatusRunner::Describe(DiagnosticPlan& plan)
{
    plan.title = "Mediation status run";
    plan.Section("Mediation", Checks::MediationChecks())
        .Section("Ids", {Checks::AdIds()})
        .Section("Facade", {MediationStatusOfFacade()});
}

void NullReferenceExceptionFixer::Describe(DiagnosticPlan& plan)
{
    plan.title = "Null references";
    // Managers()[2] picks its entry by position, so the table needs at least three entries, and
    // inserting or reordering entries before that one changes which manager is checked here.
    plan.Section("References", {Checks::AdsFacade(), Checks::DirectNetManagerPresent(false),
                                Checks::DirectNetRewardManagerPresent(false), Checks::MediationBridgeStatus(),
                                Checks::ManagerPresent(Checks::Managers()[2], false), Checks::ConsentManager()});
}

void RuntimeMissingScriptChecker::Describe(DiagnosticPlan& plan)
{
    plan.title = "Missing scripts at run time";
    plan.Section("Scripts", {Checks::NoMissingScripts()});
}

void SimpleDirectNetCheck::Describe(DiagnosticPlan& plan)
{
    plan.title = "DirectNet check";
    // The checks run from the outside in: the SDK type, the manager, its initialisation, then a
    // loaded reward. The first one that does not pass is the place to start looking, since the
    // later ones build on it.
    plan.Section("DirectNet", {Checks::SdkType("DirectNet SDK", "sdk::ads::DirectNet"),
                               Checks::DirectNetManagerPresent(false), Checks::DirectNetInitialised(false),
                               Checks::RewardLoaded(false)});
}

void DirectNetMediationValidator::Describe(DiagnosticPlan& plan)
{
    plan.title = "DirectNet and mediation validation";
    plan.Section("DirectNet", {Checks::DirectNetManagerPresent(false), Checks::DirectNetInitialised(false)})
        .Section("Mediation", Checks::MediationChecks())
        .Section("Ids", {Checks::AdIds()});
}

void CompilationStatusVerifier::Describe(DiagnosticPlan& plan)
{
    plan.title = "Compilation status";
    plan.Section("Types", GameTypeChecks());
}

void IAPManagerTester::Describe(DiagnosticPlan& plan)
{
    plan.title = "Purchase manager test";
    plan.Section("Purchases", Checks::PurchaseChecks()).Section("Services", {Checks::GameServicesCore()});
}

void AdsManagerTest::Describe(DiagnosticPlan& plan)
{
    plan.title = "Ads manager test";
    plan.Section("Ads", {Checks::AdsFacade(), Checks::PrimaryNetwork(), Checks::RewardLoaded(false),
                         Line("Reward amount", [] {
                             // Without a facade this reads "no facade" and still counts as a pass,
                             // because Line does not judge its text; the AdsFacade check in the
                             // same section covers the facade itself. Both branches give a
                             // std::string, so an amount of 5 is shown as "5".
                             AdsManager* ads = AdsManager::instance();
                             return ads ? std::to_string(ads->GetRewardAmount()) : std::string("no facade");
                         })});
}

void AdsManagerNamespaceTest::Describe(DiagnosticPlan& plan)
{
    plan.title = "Ads namespace test";
    // The qualified names are plain strings that the compiler does not compare with the real
    // types. Renaming a class or its namespace means changing them here too.
    plan.Section("GameAdsSystem", {Checks::SdkType("AdsManager", "GameAdsSystem::AdsManager"),
                                   Checks::SdkType("DirectNetManager", "GameAdsSystem::DirectNetManager"),
                                   Checks::SdkType("DirectNetRewardManager", "GameAdsSystem::DirectNetRewardManager")});
}

void ProjectSummary::Describe(DiagnosticPlan& plan)
{
    plan.title = "Project summary";
    // Product, version and scene count are read when the probes run. The count is that of the
    // scenes in the build settings, not of those loaded at the time.
    plan.Section("Project", {Line("Product", [] { return engine::Application::productName(); }),
                             Line("Version", [] { return engine::Application::version(); }),
                             Line("Scenes", [] { return std::to_string(engine::SceneManager::sceneCountInBuildSettings()); }),
                             Checks::ActiveScene(), Checks::DebugSwitch()})
        .Section("Managers", Checks::PersistentManagers())
        .Section("Ads", {Checks::AdsFacade(), Checks::PrimaryNetwork(), Checks::AdIds()})
        .Section("Purchases", Checks::PurchaseChecks());
}

void PlayStoreComplianceChecker::Describe(DiagnosticPlan& plan)
{
    plan.title = "Store compliance";
    // Both links are printed as configured for a person to read, and an empty one passes as well.
    // In this section the verdict can come just from PrivacyConfiguration.
    plan.Section("Privacy", {Line("Privacy policy", [] { return Config::appPrivacyLink; }),
                             Line("Data deletion", [] { return Config::dataDeletionLink; }),
                             Checks::PrivacyConfiguration()});
}
