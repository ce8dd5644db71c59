#pragma once
// The diagnostic components, each the list of checks and steps it runs (DiagnosticChecker.h).
// None is in a scene by default; support and QA place them with `slots --diagnostics`.
//
// Report-only components write their report and change nothing. The others change the game
// as follows, and never in a way that costs the player: a repair adds a manager only where no
// live copy exists, nothing resets the player record, and no ad is shown and no purchase
// started by a checker on its own (test loads only; showing is left to the test operations a
// tester calls).

#include "AdsManager/Ad/Diagnostics/DiagnosticChecker.h"

#include "AdsManager/Ad/AdsManager.h"

#include "engine/core/Object.h"

#include <string>

// ---- Components that change the game ------------------------------------------------------

// Kept across scene loads, one at a time (a later copy removes itself, not its object). Every
// 5 s: disables the enabled consent managers (once), starts the game-services core 2 s after
// start (once), looks at objects named like "GameManager" and reports the ads facade.
class ConsoleIssueFixer final : public DiagnosticChecker {
public:
    ConsoleIssueFixer() : DiagnosticChecker({.delay = 0, .interval = 5}) { }
    static ConsoleIssueFixer* instance() { return _instance.get(); }

    bool disablePrivacyConsentManagers = true;
    bool startGameServices = true;
    float gameServicesDelay = 2;
    bool checkGameManagerObjects = true;
    bool checkAdsManager = true;

protected:
    void Awake() override;
    void Start() override;
    void Describe(DiagnosticPlan& plan) override;

private:
    engine::Routine StartGameServicesLater();
    static inline engine::Ref<ConsoleIssueFixer> _instance;
};

// On creation validates the managers; with auto-fix adds each missing one to the object named
// for it, made when there is none.
class FinalProjectValidator final : public DiagnosticChecker {
public:
    FinalProjectValidator() : DiagnosticChecker({.delay = 0, .onAwake = true}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Adds RCGameManager to the object "GameManager" when it lacks one, then removes itself. With
// a live game manager elsewhere it adds none: the copy would destroy "GameManager".
class GameManagerScriptFixer final : public DiagnosticChecker {
public:
    GameManagerScriptFixer() : DiagnosticChecker({.delay = 0, .onAwake = true}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Looks for components whose code is missing. Every component of this game is compiled in, so
// it finds none; it reports which of its replacement names a type can be found by.
class MissingScriptReferenceFixer final : public DiagnosticChecker {
public:
    MissingScriptReferenceFixer() : DiagnosticChecker({.delay = 1}) { }
    static const char* const ReplacementNames[10];

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// After 3 s: analyses ads, purchases, services and privacy, adds missing DirectNet managers to
// the facade's object, adds further checkers and test-loads the three ad kinds.
class ProjectAnalysisAndFixer final : public DiagnosticChecker {
public:
    ProjectAnalysisAndFixer() : DiagnosticChecker({.delay = 3}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Health check at start and every 30 s; auto-fix adds missing DirectNet managers, starts the
// DirectNet initialisation again and reloads rewarded videos.
class ProjectHealthMonitor final : public DiagnosticChecker {
public:
    ProjectHealthMonitor() : DiagnosticChecker({.delay = 0, .interval = 30}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Rewarded-video test every 60 s: adds missing DirectNet managers, forces a load.
class RewardAdDiagnosticTool final : public DiagnosticChecker {
public:
    RewardAdDiagnosticTool() : DiagnosticChecker({.delay = 1, .interval = 60}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Rewarded-video test every 5 s, forcing a load at most `maxRetries` times in a row.
class RewardAdDebugger final : public DiagnosticChecker {
public:
    RewardAdDebugger() : DiagnosticChecker({.delay = 1, .interval = 5}) { }
    int maxRetries = 3;
    int retries() const { return _retries; }

protected:
    void Describe(DiagnosticPlan& plan) override;

private:
    int _retries = 0;
};

// Adds the analysis, health and rewarded-video checkers beside itself and test-loads the three
// ad kinds.
class DiagnosticTestRunner final : public DiagnosticChecker {
public:
    DiagnosticTestRunner() : DiagnosticChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Checkers with test operations: the targets of test buttons, each one request to the facade.
class AdTestChecker : public DiagnosticChecker {
public:
    void TestLoadBanner();
    void TestDestroyBanner();
    void TestLoadInterstitial();
    void TestShowInterstitial();
    void TestLoadRewarded();
    void TestShowRewarded();

protected:
    using DiagnosticChecker::DiagnosticChecker;
};

// After 1 s checks the managers, purchases and DirectNet, and starts the DirectNet
// initialisation again while the SDK is not initialised. `TestInterstitialAd` loads an
// interstitial and shows it `interstitialShowDelay` seconds later; `TestRewardedAd` loads a
// rewarded video.
class ConsoleLogIssueFixer final : public AdTestChecker {
public:
    ConsoleLogIssueFixer() : AdTestChecker({.delay = 1}) { }
    float interstitialShowDelay = 2;
    void TestInterstitialAd();
    void TestRewardedAd();

protected:
    void Describe(DiagnosticPlan& plan) override;

private:
    engine::Routine ShowInterstitialLater();
};

// Loads a banner and destroys it at once at start, then waits for its test buttons.
class DirectNetTestScript final : public AdTestChecker {
public:
    DirectNetTestScript() : AdTestChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Start-up check of the game's managers and ads; loads a rewarded video and an interstitial.
class GameConsoleChecker final : public AdTestChecker {
public:
    GameConsoleChecker() : AdTestChecker({.delay = 2}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// A short start-up status of the game; loads a rewarded video.
class QuickGameStatusCheck final : public AdTestChecker {
public:
    QuickGameStatusCheck() : AdTestChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Mediation status at start; `SwitchPrimaryNetwork` changes the facade's primary network.
class AdMediationTester final : public AdTestChecker {
public:
    AdMediationTester() : AdTestChecker({.delay = 2}) { }
    void SwitchPrimaryNetwork(GameAdsSystem::AdsManager::AdNetwork network);

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Builds a test canvas "DiagnosticsTestCanvas" with one button per ad test operation.
class TestPrefabCreator final : public AdTestChecker {
public:
    static constexpr const char* CanvasName = "DiagnosticsTestCanvas";
    TestPrefabCreator() : AdTestChecker({.delay = 0}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;

private:
    std::string BuildTestCanvas();
};

// Builds the test object "MediationTestObjects" with the mediation checkers, and a consent
// manager and a mediation bridge where none lives (a second consent manager would destroy the
// object it is on).
class MediationTestPrefabCreator final : public DiagnosticChecker {
public:
    static constexpr const char* ObjectName = "MediationTestObjects";
    MediationTestPrefabCreator() : DiagnosticChecker({.delay = 0}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Probes the two ad SDKs by type name; makes a "PrivacyConsentManager" object when none
// exists; reports that an adapter package can not be imported while the game runs.
class DirectNetMediationInstaller final : public DiagnosticChecker {
public:
    DirectNetMediationInstaller() : DiagnosticChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Shows the promo overlay at start (the start switch) and whenever the key P is pressed; not
// while one is showing.
class PromoOverlayTester final : public DiagnosticChecker {
public:
    PromoOverlayTester() : DiagnosticChecker({.delay = 0}) { }
    // True when it laid a new overlay.
    bool ShowOverlay();

protected:
    void Update() override;
    void Describe(DiagnosticPlan& plan) override;
};

// ---- Report-only components -----------------------------------------------------------------

class AdsManagerChecker final : public DiagnosticChecker {
public:
    AdsManagerChecker() : DiagnosticChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class BuildErrorFixer final : public DiagnosticChecker {
public:
    BuildErrorFixer() : DiagnosticChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class CompilationErrorChecker final : public DiagnosticChecker {
public:
    CompilationErrorChecker() : DiagnosticChecker({.delay = 1, .interval = 30}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class ComprehensiveSystemStatusChecker final : public DiagnosticChecker {
public:
    ComprehensiveSystemStatusChecker() : DiagnosticChecker({.delay = 2}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class FinalBuildValidator final : public DiagnosticChecker {
public:
    FinalBuildValidator() : DiagnosticChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class FinalCompilationValidation final : public DiagnosticChecker {
public:
    FinalCompilationValidation() : DiagnosticChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class FinalErrorCheck final : public DiagnosticChecker {
public:
    FinalErrorCheck() : DiagnosticChecker({.delay = 2}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class FinalGameStatusVerifier final : public DiagnosticChecker {
public:
    FinalGameStatusVerifier() : DiagnosticChecker({.delay = 2}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class FinalProjectStatusCheck final : public DiagnosticChecker {
public:
    FinalProjectStatusCheck() : DiagnosticChecker({.delay = 3}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class MediationStatusChecker final : public DiagnosticChecker {
public:
    MediationStatusChecker() : DiagnosticChecker({.delay = 2}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class MediationStatusRunner final : public DiagnosticChecker {
public:
    MediationStatusRunner() : DiagnosticChecker({.delay = 3}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class NullReferenceExceptionFixer final : public DiagnosticChecker {
public:
    NullReferenceExceptionFixer() : DiagnosticChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class RuntimeMissingScriptChecker final : public DiagnosticChecker {
public:
    RuntimeMissingScriptChecker() : DiagnosticChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class SimpleDirectNetCheck final : public DiagnosticChecker {
public:
    SimpleDirectNetCheck() : DiagnosticChecker({.delay = 2}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class DirectNetMediationValidator final : public DiagnosticChecker {
public:
    DirectNetMediationValidator() : DiagnosticChecker({.delay = 2}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class CompilationStatusVerifier final : public DiagnosticChecker {
public:
    CompilationStatusVerifier() : DiagnosticChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class IAPManagerTester final : public DiagnosticChecker {
public:
    IAPManagerTester() : DiagnosticChecker({.delay = 3}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class AdsManagerTest final : public DiagnosticChecker {
public:
    AdsManagerTest() : DiagnosticChecker({.delay = 2}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

class AdsManagerNamespaceTest final : public DiagnosticChecker {
public:
    AdsManagerNamespaceTest() : DiagnosticChecker({.delay = 1}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Writes a summary of the project 3 s after start.
class ProjectSummary final : public DiagnosticChecker {
public:
    ProjectSummary() : DiagnosticChecker({.delay = 3}) { }

protected:
    void Describe(DiagnosticPlan& plan) override;
};

// Checks the store's privacy requirements inside the editor only; a running game never has
// one, so it does nothing by itself. RunDiagnostics still runs its checks when called.
class PlayStoreComplianceChecker final : public DiagnosticChecker {
public:
    PlayStoreComplianceChecker() : DiagnosticChecker({.delay = 0}) { }

protected:
    void Start() override { }
    void Describe(DiagnosticPlan& plan) override;
};
