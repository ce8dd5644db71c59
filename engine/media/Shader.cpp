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
        auto shader = std::make_shared<const Shader>(name, std::move(props));
        r.emplace(std::move(name), std::move(shader));
    };
    add(Shader::Default, {mainTex});
    add(Shader::FastBlur9, {mainTex, {"_BlurSize", T::Float, 1}});
    add(Shader::Shine, {mainTex, {"_ShineLocation", T::Float, 0}, {"_ShineWidth", T::Float, 0.25f}});
    add(Shader::ParticlesDefault, {mainTex});
    return r;
}

Registry& registry()
{
    static Registry r = [] {
        // A reset engine starts again from the built-in shaders, whatever a test removed.
        Engine::reset().Subscribe([] { registry() = Builtins(); });
        return Builtins();
    }();
    return r;
}

} // namespace

Shader::Shader(std::string name, std::vector<Property> properties)
    : _name(std::move(name))
    , _properties(std::move(properties))
{
    if (_name.empty())
        throw std::invalid_argument("a shader needs a name");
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
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

std::shared_ptr<const Shader> Shader::Register(std::string name, std::vector<Property> properties)
{
    auto shader = std::make_shared<const Shader>(name, std::move(properties));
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
