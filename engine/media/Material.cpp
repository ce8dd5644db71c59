/*
 * Layers a material's own float and texture values over a shared shader it cannot change: float
 * reads try the material's map first, then the shader's declared default, while textures have no
 * such fallback. The setter refuses a null shader, which is why the lookups dereference it
 * unchecked.
 */
#include "engine/media/Material.h"

#include <stdexcept>

namespace engine {

Material::Material(std::shared_ptr<const Shader> shader)
{
    // Going through the setter puts the null check ahead of the name read below.
    this->shader(std::move(shader));
    _name = _shader->name();
}

std::shared_ptr<Material> Material::Create(std::shared_ptr<const Shader> shader)
{
    return std::make_shared<Material>(std::move(shader));
}

void Material::shader(std::shared_ptr<const Shader> value)
{
    if (!value)
        throw std::invalid_argument("a material needs a shader");
    // The name taken at construction stays when the shader is swapped.
    _shader = std::move(value);
}

bool Material::HasProperty(std::string_view name) const
{
    // A texture stored as null still counts, since only the key is tested.
    return _shader->FindProperty(name) || _floats.contains(name) || _textures.contains(name);
}

void Material::SetFloat(std::string_view name, float value)
{
    auto it = _floats.find(name);
    if (it != _floats.end())
        it->second = value;
    else
        _floats.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name) const
{
    if (auto it = _floats.find(name); it != _floats.end())
        return it->second;
    if (const auto* p = _shader->FindProperty(name); p && p->type == ShaderPropertyType::Float)
        return p->defaultValue;
    return 0;
}

float Material::EffectInput(std::size_t index) const
{
    const auto& inputs = _shader->effect().inputs;
    return index < inputs.size() ? GetFloat(inputs[index]) : 0;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
{
    auto it = _textures.find(name);
    if (it != _textures.end())
        it->second = std::move(texture);
    else
        _textures.emplace(std::string(name), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const
{
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

} // namespace engine
