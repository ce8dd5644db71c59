/*
 * Keeps one map from names to immutable shaders and checks each shader as it is built. Register,
 * Find, Unregister and ResetRegistry all go through registry(), whose first call fills the map and
 * joins the engine's reset. The constructor compares an effect's inputs with InputCount and
 * FindProperty, so a finished shader has inputs that resolve to its own float properties. Lookups
 * hand out shared pointers, which keep a shader alive after the map has dropped it.
 */
#include "engine/media/Shader.h"

#include "engine/core/Engine.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {

using Registry = std::map<std::string, std::shared_ptr<const Shader>, std::less<>>;

Registry Builtins()
{
    using T = ShaderPropertyType;
    const Shader::Property mainTex{"_MainTex", T::Texture, 0};
    Registry r;
    const auto add = [&r](std::string name, std::vector<Shader::Property> props) {
        // The name is copied here because the next line moves it into the map's key.
        auto shader = std::make_shared<const Shader>(name, std::move(props));
        r.emplace(std::move(name), std::move(shader));
    };
    add(Shader::Default, {mainTex});
    add(Shader::ParticlesDefault, {mainTex});
    return r;
}

Registry& registry()
{
    // The hook is joined inside the initialiser, so it is added once, on first use. It calls
    // registry() only when a reset runs, after r has been built.
    static Registry r = [] {
        // A reset engine starts again from its own shaders, whatever a test added or removed.
        Engine::JoinReset([] { registry() = Builtins(); });
        return Builtins();
    }();
    return r;
}

} // namespace

std::size_t ShaderEffect::InputCount(Kind kind)
{
    switch (kind) {
    case Kind::None: return 0;
    case Kind::Blur9: return 1;
    case Kind::ShineBand: return 2;
    }
    return 0;
}

Shader::Shader(std::string name, std::vector<Property> properties, ShaderEffect effect)
    : _name(std::move(name))
    , _properties(std::move(properties))
    , _effect(std::move(effect))
{
    if (_name.empty())
        throw std::invalid_argument("a shader needs a name");
    const std::size_t wanted = ShaderEffect::InputCount(_effect.kind);
    if (_effect.inputs.size() != wanted)
        throw std::invalid_argument("shader \"" + _name + "\": its effect reads " + std::to_string(wanted)
                                    + " inputs, " + std::to_string(_effect.inputs.size()) + " are named");
    // A misspelt input would leave the effect reading 0 for ever; refuse it here instead.
    for (const std::string& input : _effect.inputs) {
        const Property* p = FindProperty(input);
        if (!p || p->type != ShaderPropertyType::Float)
            throw std::invalid_argument("shader \"" + _name + "\": effect input \"" + input
                                        + "\" is not one of its float properties");
    }
}

const Shader::Property* Shader::FindProperty(std::string_view name) const
{
    for (const auto& p : _properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name)
{
    // The map's transparent std::less<> lets find take the string_view without building a
    // std::string.
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

std::shared_ptr<const Shader> Shader::Register(std::string name, std::vector<Property> properties,
                                               ShaderEffect effect)
{
    // Built before the map is touched, so an invalid description throws and leaves a shader
    // already registered under that name in place.
    auto shader = std::make_shared<const Shader>(name, std::move(properties), std::move(effect));
    registry()[std::move(name)] = shader;
    return shader;
}

bool Shader::Unregister(std::string_view name)
{
    auto& r = registry();
    auto it = r.find(name);
    if (it == r.end())
        return false;
    r.erase(it);
    return true;
}

void Shader::ResetRegistry()
{
    registry() = Builtins();
}

} // namespace engine
