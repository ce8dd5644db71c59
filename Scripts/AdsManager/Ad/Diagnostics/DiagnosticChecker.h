#pragma once
// The one checker framework every diagnostic component is written on. A checker lists its
// checks (a probe, and optionally a fix that runs when auto-fix is on) in sections, and the
// steps it takes after them (test loads, adding further checkers); the framework runs them in
// a timed routine, keeps the results in memory and writes a sectioned report to the engine log:
//
//     === [ProjectHealthMonitor] Project health ===
//     --- Ads ---
//     [ProjectHealthMonitor] ✓ AdsManager: on "AdsManager"
//     [ProjectHealthMonitor] ✗ DirectNetRewardManager: missing
//     [ProjectHealthMonitor] ↻ fixed: added DirectNetRewardManager to "AdsManager"
//     --- Summary ---
//     [ProjectHealthMonitor] 7 passed, 1 failed (1 fixed), 0 warnings: health Good
//
// Reports go to the engine log directly, not through the console facade, so a support run
// without the debug switch still writes them. Failed checks are written as warnings: a checker
// reports trouble, it is not trouble itself. Waits are in real time, so a paused game (a modal
// panel) does not hold the checks back.
//
// Nothing is in a scene by default; `slots --diagnostics` places checkers (DiagnosticsInstaller).

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class SystemHealthStatus { Unknown, Excellent, Good, Warning, Critical };
enum class SystemStatus { Unknown, Healthy, Warning, Error };
enum class CheckMark { Pass, Warning, Fail };

const char* Name(SystemHealthStatus status);
const char* Name(SystemStatus status);

struct CheckResult {
    CheckMark mark = CheckMark::Pass;
    std::string detail{};

    static CheckResult Pass(std::string detail = {}) { return {CheckMark::Pass, std::move(detail)}; }
    static CheckResult Warn(std::string detail) { return {CheckMark::Warning, std::move(detail)}; }
    static CheckResult Fail(std::string detail) { return {CheckMark::Fail, std::move(detail)}; }
};

struct DiagnosticIssue {
    std::string type;
    std::string description;
    std::string fixAction;
    bool fixed = false;
};

struct DiagnosticCheck {
    std::string name{};
    std::function<CheckResult()> probe{};
    std::string issueType = "Check";
    // What the fix does, and the fix itself: run with auto-fix when the probe did not pass;
    // returns what it did, or an empty text when it could not mend it.
    std::string fixAction{};
    std::function<std::string()> fix{};
    // An unmended failure of a critical check makes the health Critical rather than Warning.
    bool critical = false;
};

// An action after the checks: returns the line it reports.
struct DiagnosticStep {
    std::string name;
    std::function<std::string()> run;
    bool once = true;
    bool needsAutoFix = false;
};

struct DiagnosticSection {
    std::string title;
    std::vector<DiagnosticCheck> checks;
};

class DiagnosticPlan {
public:
    DiagnosticPlan& Section(std::string title, std::vector<DiagnosticCheck> checks);
    // A step that runs on every pass (`once` false) or on the first only.
    DiagnosticPlan& Step(std::string name, std::function<std::string()> run, bool once = true);
    // A step that changes the game: only with auto-fix on.
    DiagnosticPlan& Fix(std::string name, std::function<std::string()> run, bool once = true);

    std::string title = "Diagnostics";
    std::vector<DiagnosticSection> sections;
    std::vector<DiagnosticStep> steps;
};

class DiagnosticChecker : public engine::Behaviour {
public:
    // The start switch: checks run by themselves once the delay is over.
    bool runOnStart = true;
    float startDelay = 1;
    // Seconds between passes; 0 runs once.
    float interval = 0;
    bool autoFix = true;

    // Runs every check and step now and writes the report.
    void RunDiagnostics();

    const std::vector<std::string>& passedChecks() const { return _passed; }
    const std::vector<std::string>& failedChecks() const { return _failed; }
    const std::vector<std::string>& warnings() const { return _warnings; }
    const std::vector<DiagnosticIssue>& issues() const { return _issues; }
    // The results of the last pass, by check name: true when it passed.
    bool Passed(std::string_view checkName) const;
    SystemHealthStatus healthStatus() const { return _health; }
    SystemStatus systemStatus() const;
    int runCount() const { return _runs; }
    // The bracketed prefix of its lines: the class name.
    std::string className() const;

protected:
    struct Timing {
        float delay = 1;
        float interval = 0;
        bool onAwake = false; // the routine starts when created, not before the first frame
    };
    explicit DiagnosticChecker(Timing timing);

    virtual void Describe(DiagnosticPlan& plan) = 0;

    void Awake() override;
    void Start() override;

    // A line of this checker's report, prefixed with its class name.
    void Report(std::string_view line) const;
    void ReportWarning(std::string_view line) const;

private:
    engine::Routine Run();
    void Begin();
    void Finish(int fixedCount);

    bool _onAwake = false;
    bool _begun = false;
    bool _described = false;
    DiagnosticPlan _plan;
    std::vector<bool> _stepsDone;
    std::vector<std::string> _passed;
    std::vector<std::string> _failed;
    std::vector<std::string> _warnings;
    std::vector<DiagnosticIssue> _issues;
    std::vector<std::pair<std::string, bool>> _results;
    SystemHealthStatus _health = SystemHealthStatus::Unknown;
    int _runs = 0;
};
