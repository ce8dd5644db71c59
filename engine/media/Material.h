#pragma once
// A shader plus the values of its properties. Materials are plain values: copying one makes
// an independent instance, which is how an object gets its own shine or blur settings while
// others keep sharing the original.

#include "engine/media/Shader.h"
#include "engine/media/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Material {
public:
    // Throws when the shader is null.
    explicit Material(std::shared_ptr<const Shader> shader);

    static std::shared_ptr<Material> Create(std::shared_ptr<const Shader> shader);

    const std::string& name() const { return _name; }
    void name(std::string value) { _name = std::move(value); }

    const std::shared_ptr<const Shader>& shader() const { return _shader; }
    // Values already set are kept; throws when the shader is null.
    void shader(std::shared_ptr<const Shader> value);

    // Declared by the shader or set on this material.
    bool HasProperty(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    // The value set here, else the shader's default, else 0.
    float GetFloat(std::string_view name) const;

    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // Null when none was set.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    // Input `index` of the shader's effect (see ShaderEffect), read like GetFloat; 0 past the
    // effect's inputs.
    float EffectInput(std::size_t index) const;

    // "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void mainTexture(std::shared_ptr<Texture> value) { SetTexture("_MainTex", std::move(value)); }

private:
    std::shared_ptr<const Shader> _shader;
    std::string _name;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
};

} // namespace engine
