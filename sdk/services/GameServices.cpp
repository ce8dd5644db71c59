/*
 * Keeps one program-wide map from type name to a bundle of named callables, and fills one entry
 * with a core whose state text advances on a scheduler delay. Lookups hand out pointers into the
 * stored maps, so don't keep a result across a new registration of the same name or an engine
 * reset.
 */
#include "sdk/services/GameServices.h"

#include "sdk/SandboxScheduler.h"

#include "engine/core/Engine.h"

#include <memory>

namespace sdk::services {

namespace {

std::map<std::string, ReflectedType, std::less<>>& Types()
{
    static std::map<std::string, ReflectedType, std::less<>> types;
    return types;
}

[[maybe_unused]] const bool registryResets = engine::Engine::JoinReset([] { Types().clear(); });

template <typename Map> auto FindIn(const Map& map, std::string_view name) -> const typename Map::mapped_type*
{
    const auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

const std::function<std::string()>* ReflectedType::Property(std::string_view name) const { return FindIn(properties, name); }
const std::function<void()>* ReflectedType::Method(std::string_view name) const { return FindIn(methods, name); }

void TypeRegistry::Register(std::string assemblyQualifiedName, ReflectedType type)
{
    Types()[std::move(assemblyQualifiedName)] = std::move(type);
}

const ReflectedType* TypeRegistry::Find(std::string_view assemblyQualifiedName)
{
    return FindIn(Types(), assemblyQualifiedName);
}

void RegisterSandboxCore()
{
    // The state lives with the registration, so a reset that empties the registry forgets it.
    auto state = std::make_shared<std::string>("Uninitialized");
    ReflectedType core;
    core.properties["State"] = [state] { return *state; };
    // A call in any later state returns at once, so repeated calls start only one timer. The timer
    // holds its own share of the state and can fire after the registry was cleared.
    core.methods["InitializeAsync"] = [state] {
        if (*state != "Uninitialized")
            return;
        *state = "Initializing";
        SandboxScheduler::After(1.0, [state] { *state = "Initialized"; });
    };
    TypeRegistry::Register(SandboxCoreTypeName, std::move(core));
}

} // namespace sdk::services
