/*
 * Runs a plan of checks and follow-up steps, attempts fixes where allowed, and grades the outcome
 * as one health value. Awake or Start calls Begin, which starts a single routine that waits, runs
 * RunDiagnostics and repeats it at the interval. The plan is filled by Describe on the first pass
 * and reused afterwards. Each pass rebuilds the result lists, while the record of finished steps
 * carries over, and Finish logs the summary once the health is set.
 */
#include "AdsManager/Ad/Diagnostics/DiagnosticChecker.h"

#include "Game/Singleton.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

const char* Name(SystemHealthStatus status)
{
    switch (status) {
    case SystemHealthStatus::Unknown: return "Unknown";
    case SystemHealthStatus::Excellent: return "Excellent";
    case SystemHealthStatus::Good: return "Good";
    case SystemHealthStatus::Warning: return "Warning";
    case SystemHealthStatus::Critical: return "Critical";
    }
    return "Unknown";
}

const char* Name(SystemStatus status)
{
    switch (status) {
    case SystemStatus::Unknown: return "Unknown";
    case SystemStatus::Healthy: return "Healthy";
    case SystemStatus::Warning: return "Warning";
    case SystemStatus::Error: return "Error";
    }
    return "Unknown";
}

// Returns the plan itself so that calls can be chained; sections run in the order they are added.
DiagnosticPlan& DiagnosticPlan::Section(std::string sectionTitle, std::vector<DiagnosticCheck> checks)
{
    sections.push_back({std::move(sectionTitle), std::move(checks)});
    return *this;
}

DiagnosticPlan& DiagnosticPlan::Step(std::string name, std::function<std::string()> run, bool once)
{
    // The last value is what separates Step from Fix: false lets the step run regardless of
    // autoFix, while true, as passed by Fix, makes it wait until autoFix is on.
    steps.push_back({std::move(name), std::move(run), once, false});
    return *this;
}

DiagnosticPlan& DiagnosticPlan::Fix(std::string name, std::function<std::string()> run, bool once)
{
    steps.push_back({std::move(name), std::move(run), once, true});
    return *this;
}

DiagnosticChecker::DiagnosticChecker(Timing timing)
    : startDelay(timing.delay), interval(timing.interval), _onAwake(timing.onAwake)
{
}

// typeid on the dereferenced object gives the derived class, so each checker logs under its own
// name.
std::string DiagnosticChecker::className() const { return singleton_detail::ShortTypeName(typeid(*this)); }

void DiagnosticChecker::Awake()
{
    // Start calls Begin as well; _begun makes that second call do nothing, so an early start does
    // not lead to two routines.
    if (_onAwake)
        Begin();
}

void DiagnosticChecker::Start() { Begin(); }

void DiagnosticChecker::Begin()
{
    // With runOnStart off, _begun stays false, so a checker whose flag is switched on between
    // Awake and Start still begins.
    if (_begun || !runOnStart)
        return;
    _begun = true;
    StartRoutine(Run());
}

engine::Routine DiagnosticChecker::Run()
{
    if (startDelay > 0)
        co_await engine::WaitForSecondsRealtime(startDelay);
    RunDiagnostics();
    // The interval is read again after each pass: zero from the beginning means a single pass, and
    // setting it to zero later ends the loop after the next one.
    while (interval > 0) {
        co_await engine::WaitForSecondsRealtime(interval);
        RunDiagnostics();
    }
}

bool DiagnosticChecker::Passed(std::string_view checkName) const
{
    // A name that was not checked gives false, as does a warning. If two checks share a name, the
    // first one decides.
    const auto it = std::find_if(_results.begin(), _results.end(), [&](const auto& r) { return r.first == checkName; });
    return it != _results.end() && it->second;
}

SystemStatus DiagnosticChecker::systemStatus() const
{
    // Five health levels fold into four: Excellent and Good both become Healthy, and Critical
    // becomes Error.
    switch (_health) {
    case SystemHealthStatus::Unknown: return SystemStatus::Unknown;
    case SystemHealthStatus::Excellent:
    case SystemHealthStatus::Good: return SystemStatus::Healthy;
    case SystemHealthStatus::Warning: return SystemStatus::Warning;
    case SystemHealthStatus::Critical: return SystemStatus::Error;
    }
    return SystemStatus::Unknown;
}

void DiagnosticChecker::Report(std::string_view line) const
{
    engine::Log::Info("[" + className() + "] " + std::string(line), gameObject());
}

void DiagnosticChecker::ReportWarning(std::string_view line) const
{
    engine::Log::Warning("[" + className() + "] " + std::string(line), gameObject());
}

namespace {

// A probe or fix that throws is a failed check, never a failed frame.
template <typename F> auto Guarded(F&& call, std::string& error) -> decltype(call())
{
    try {
        return call();
    } catch (const std::exception& e) {
        error = e.what();
    }
    // After an exception the caller gets a default-constructed result, so it has to look at error
    // before relying on the value.
    return {};
}

} // namespace

void DiagnosticChecker::RunDiagnostics()
{
    // Describing the plan once keeps sections from being added again on each pass, and _stepsDone
    // gets one entry for each step, matched by index.
    if (!_described) {
        Describe(_plan);
        _stepsDone.assign(_plan.steps.size(), false);
        _described = true;
    }
    ++_runs;
    // The lists describe the current pass only; _runs and _stepsDone are left alone because they
    // span passes.
    _passed.clear();
    _failed.clear();
    _warnings.clear();
    _issues.clear();
    _results.clear();

    engine::Log::Info("=== [" + className() + "] " + _plan.title + " ===", gameObject());
    bool criticalLeft = false;
    bool failedLeft = false;
    int fixedCount = 0;
    for (const DiagnosticSection& section : _plan.sections) {
        engine::Log::Info("--- " + section.title + " ---", gameObject());
        for (const DiagnosticCheck& check : section.checks) {
            std::string error;
            CheckResult result = Guarded([&] { return check.probe(); }, error);
            // The default result left by an exception could carry a misleading mark, so it is
            // replaced by an explicit failure holding the message.
            if (!error.empty())
                result = CheckResult::Fail("the check failed: " + error);
            const std::string line = check.name + (result.detail.empty() ? "" : ": " + result.detail);
            _results.emplace_back(check.name, result.mark == CheckMark::Pass);
            if (result.mark == CheckMark::Pass) {
                _passed.push_back(check.name);
                Report("✓ " + line);
                continue;
            }
            if (result.mark == CheckMark::Warning) {
                _warnings.push_back(check.name);
                ReportWarning("⚠ " + line);
            } else {
                _failed.push_back(check.name);
                ReportWarning("✗ " + line);
            }
            // A warning becomes an issue only when a fix is attached; a failure is recorded as an
            // issue either way.
            if (result.mark == CheckMark::Warning && !check.fix)
                continue;
            DiagnosticIssue issue{check.issueType, line, check.fixAction, false};
            if (autoFix && check.fix) {
                std::string fixError;
                const std::string done = Guarded([&] { return check.fix(); }, fixError);
                // A fix reports success by returning a description of what it did. An empty string
                // means nothing was fixed, and a thrown exception leaves the string empty too.
                issue.fixed = !done.empty();
                if (issue.fixed) {
                    ++fixedCount;
                    Report("↻ fixed: " + done);
                } else if (!fixError.empty()) {
                    ReportWarning("✗ fix failed: " + fixError);
                }
            }
            // A repaired failure no longer weighs on the health, though its name stays in _failed
            // and is still counted in the summary.
            if (result.mark == CheckMark::Fail && !issue.fixed) {
                failedLeft = true;
                criticalLeft = criticalLeft || check.critical;
            }
            _issues.push_back(std::move(issue));
        }
    }
    bool actionsShown = false;
    for (std::size_t i = 0; i < _plan.steps.size(); ++i) {
        const DiagnosticStep& step = _plan.steps[i];
        // A step skipped because autoFix is off is not marked as done, so it can still run in a
        // later pass once autoFix is on.
        if ((step.once && _stepsDone[i]) || (step.needsAutoFix && !autoFix))
            continue;
        // Marked before it runs, so a once-only step that throws is not tried again in the next
        // pass.
        _stepsDone[i] = true;
        if (!actionsShown) {
            engine::Log::Info("--- Actions ---", gameObject());
            actionsShown = true;
        }
        std::string error;
        const std::string done = Guarded([&] { return step.run(); }, error);
        if (!error.empty())
            ReportWarning("✗ " + step.name + ": " + error);
        else
            Report("→ " + step.name + (done.empty() ? "" : ": " + done));
    }

    // The worst unresolved failure decides. With one critical failure fixed and an ordinary one
    // left, the health is Warning; with both fixed it is Good, because Excellent requires that
    // nothing needed fixing.
    if (criticalLeft)
        _health = SystemHealthStatus::Critical;
    else if (failedLeft)
        _health = SystemHealthStatus::Warning;
    else if (!_warnings.empty() || fixedCount > 0)
        _health = SystemHealthStatus::Good;
    else
        _health = SystemHealthStatus::Excellent;
    Finish(fixedCount);
}

void DiagnosticChecker::Finish(int fixedCount)
{
    engine::Log::Info("--- Summary ---", gameObject());
    // A pass with ten good checks and two ordinary failures, one of them fixed, reads "10 passed,
    // 2 failed (1 fixed), 0 warnings: health Warning".
    const std::string summary = std::to_string(_passed.size()) + " passed, " + std::to_string(_failed.size()) +
                                " failed (" + std::to_string(fixedCount) + " fixed), " +
                                std::to_string(_warnings.size()) + " warnings: health " + Name(_health);
    if (_health == SystemHealthStatus::Warning || _health == SystemHealthStatus::Critical)
        ReportWarning(summary);
    else
        Report(summary);
}
