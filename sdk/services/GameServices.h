#pragma once
// The platform's game-services core, and the registry through which a game finds it at run
// time by its assembly-qualified type name, the way reflection finds a type that may or may not
// be linked in. A found type offers its static members by name: text properties and
// parameterless methods. Nothing is registered unless someone registers it, so by default a
// lookup finds nothing.
//
//     if (const ReflectedType* core = TypeRegistry::Find(name))
//         if (auto state = core->Property("State"); state && (*state)() != "Initialized")
//             if (auto init = core->Method("InitializeAsync")) (*init)();
//
// Main thread only. An engine reset empties the registry.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sdk::services {

struct ReflectedType {
    std::map<std::string, std::function<std::string()>, std::less<>> properties;
    std::map<std::string, std::function<void()>, std::less<>> methods;

    // Null when the type has no such member.
    const std::function<std::string()>* Property(std::string_view name) const;
    const std::function<void()>* Method(std::string_view name) const;
};

class TypeRegistry {
public:
    TypeRegistry() = delete;
    static void Register(std::string assemblyQualifiedName, ReflectedType type);
    static const ReflectedType* Find(std::string_view assemblyQualifiedName);
};

// The sandbox core. "State" reads "Uninitialized" until "InitializeAsync" is called, then
// "Initializing", and "Initialized" one second of real time later.
inline constexpr const char* SandboxCoreTypeName = "Sandbox.Services.Core, Sandbox.Services.Core";
void RegisterSandboxCore();

} // namespace sdk::services
