#pragma once
// Places diagnostic components for support and QA: `slots --diagnostics NAME[,NAME...]` or
// `--diagnostics all` puts them on one object, "Diagnostics", kept across scene loads, once the
// first scene that stays is showing (so the start-up scene's managers are all awake).

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}
class DiagnosticChecker;

class DiagnosticsInstaller final {
public:
    DiagnosticsInstaller() = delete;

    static constexpr const char* ObjectName = "Diagnostics";

    // Every component's name, in the order `all` places them.
    static std::vector<std::string> Names();
    // The names of a comma-separated list ("all" for every one), repeats dropped; names that
    // are not components go to `unknown`.
    static std::vector<std::string> Parse(std::string_view list, std::vector<std::string>& unknown);
    // Adds the named component to `object`; null for an unknown name.
    static DiagnosticChecker* Add(std::string_view name, engine::GameObject& object);
    // Places the components now, on a new kept object.
    static engine::GameObject* Place(const std::vector<std::string>& names);
    // Places them once the first scene that stays shows.
    static void Register(std::vector<std::string> names);
};
