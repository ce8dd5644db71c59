/*
 * Turns a list of diagnostic component names into live components on one kept object. One table
 * pairs each name with a function that adds that type, and listing, parsing and adding read it, so
 * a name that parses can also be added. Parse sorts a text into known and unknown names, Register
 * holds the known ones in a start hook, and Place later makes the object and calls Add for each. A
 * new component needs only a row in the table.
 */
#include "AdsManager/Ad/Diagnostics/DiagnosticsInstaller.h"

#include "AdsManager/Ad/Diagnostics/DiagnosticCheckers.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace {

// Each instantiation has the same signature, so the table can hold it as a plain function pointer.
// Returning T* as DiagnosticChecker* makes a type that does not derive from it fail to compile.
template <typename T> DiagnosticChecker* AddTo(engine::GameObject& object) { return object.AddComponent<T>(); }

struct Entry {
    const char* name;
    DiagnosticChecker* (*add)(engine::GameObject&);
};

const std::vector<Entry>& Entries()
{
    // Built on the first call and shared from then on. The row order matters: Names() returns it,
    // and so "all" adds the components in it.
    static const std::vector<Entry> entries = {
        {"ConsoleIssueFixer", AddTo<ConsoleIssueFixer>},
        {"FinalProjectValidator", AddTo<FinalProjectValidator>},
        {"GameManagerScriptFixer", AddTo<GameManagerScriptFixer>},
        {"MissingScriptReferenceFixer", AddTo<MissingScriptReferenceFixer>},
        {"ProjectAnalysisAndFixer", AddTo<ProjectAnalysisAndFixer>},
        {"ProjectHealthMonitor", AddTo<ProjectHealthMonitor>},
        {"RewardAdDiagnosticTool", AddTo<RewardAdDiagnosticTool>},
        {"RewardAdDebugger", AddTo<RewardAdDebugger>},
        {"DiagnosticTestRunner", AddTo<DiagnosticTestRunner>},
        {"ConsoleLogIssueFixer", AddTo<ConsoleLogIssueFixer>},
        {"DirectNetTestScript", AddTo<DirectNetTestScript>},
        {"GameConsoleChecker", AddTo<GameConsoleChecker>},
        {"QuickGameStatusCheck", AddTo<QuickGameStatusCheck>},
        {"AdMediationTester", AddTo<AdMediationTester>},
        {"TestPrefabCreator", AddTo<TestPrefabCreator>},
        {"MediationTestPrefabCreator", AddTo<MediationTestPrefabCreator>},
        {"DirectNetMediationInstaller", AddTo<DirectNetMediationInstaller>},
        {"PromoOverlayTester", AddTo<PromoOverlayTester>},
        {"AdsManagerChecker", AddTo<AdsManagerChecker>},
        {"BuildErrorFixer", AddTo<BuildErrorFixer>},
        {"CompilationErrorChecker", AddTo<CompilationErrorChecker>},
        {"ComprehensiveSystemStatusChecker", AddTo<ComprehensiveSystemStatusChecker>},
        {"FinalBuildValidator", AddTo<FinalBuildValidator>},
        {"FinalCompilationValidation", AddTo<FinalCompilationValidation>},
        {"FinalErrorCheck", AddTo<FinalErrorCheck>},
        {"FinalGameStatusVerifier", AddTo<FinalGameStatusVerifier>},
        {"FinalProjectStatusCheck", AddTo<FinalProjectStatusCheck>},
        {"MediationStatusChecker", AddTo<MediationStatusChecker>},
        {"MediationStatusRunner", AddTo<MediationStatusRunner>},
        {"NullReferenceExceptionFixer", AddTo<NullReferenceExceptionFixer>},
        {"RuntimeMissingScriptChecker", AddTo<RuntimeMissingScriptChecker>},
        {"SimpleDirectNetCheck", AddTo<SimpleDirectNetCheck>},
        {"DirectNetMediationValidator", AddTo<DirectNetMediationValidator>},
        {"CompilationStatusVerifier", AddTo<CompilationStatusVerifier>},
        {"IAPManagerTester", AddTo<IAPManagerTester>},
        {"AdsManagerTest", AddTo<AdsManagerTest>},
        {"AdsManagerNamespaceTest", AddTo<AdsManagerNamespaceTest>},
        {"ProjectSummary", AddTo<ProjectSummary>},
        {"PlayStoreComplianceChecker", AddTo<PlayStoreComplianceChecker>},
    };
    return entries;
}

// Strips spaces and tabs only. The result is a view into the caller's characters, so it must not
// outlive them; a text of blanks alone comes back empty.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<std::string> DiagnosticsInstaller::Names()
{
    std::vector<std::string> names;
    for (const Entry& entry : Entries())
        names.emplace_back(entry.name);
    return names;
}

std::vector<std::string> DiagnosticsInstaller::Parse(std::string_view list, std::vector<std::string>& unknown)
{
    std::vector<std::string> names;
    // Keeps the first mention of a name, so the list decides the order: "ProjectSummary,all" puts
    // ProjectSummary first, then the other rows in table order.
    auto take = [&](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    while (!list.empty()) {
        // Without a comma, find gives npos: substr then takes the whole rest and the list becomes
        // empty, which ends the loop. "a, b," yields "a" and "b"; the comma at the end adds no
        // item.
        const std::size_t comma = list.find(',');
        const std::string_view item = Trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (item.empty())
            continue;
        if (item == "all") {
            for (const std::string& name : Names())
                take(name);
            continue;
        }
        // The match is exact, case included, so "All" or "projectsummary" lands in `unknown`.
        // Repeats are dropped among the known names only.
        const auto known = std::find_if(Entries().begin(), Entries().end(), [&](const Entry& e) { return item == e.name; });
        if (known == Entries().end())
            unknown.emplace_back(item);
        else
            take(known->name);
    }
    return names;
}

DiagnosticChecker* DiagnosticsInstaller::Add(std::string_view name, engine::GameObject& object)
{
    for (const Entry& entry : Entries())
        if (name == entry.name)
            return entry.add(object);
    return nullptr;
}

engine::GameObject* DiagnosticsInstaller::Place(const std::vector<std::string>& names)
{
    // Every call makes another object, so calling this twice gives two sets of components. A name
    // Add does not know is passed over, since its null result is ignored.
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(object);
    for (const std::string& name : names)
        Add(name, *object);
    return object;
}

void DiagnosticsInstaller::Register(std::vector<std::string> names)
{
    // An empty list registers no hook, so no bare object appears in the scene.
    if (names.empty())
        return;
    // The hook owns the names, because it runs long after the caller's list may be gone.
    engine::Engine::AddStartHook([names = std::move(names)] { Place(names); });
}
