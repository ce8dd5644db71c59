#pragma once
// Shaders are named descriptions of how a material draws: the declared properties give a
// material its defaults, and the effect says what the renderers do beyond drawing the texture.
// The renderers implement a fixed set of effects; the game registers its own shaders at start-up
// and says which of their float properties feed the effect:
//
//     Shader::Register("UI/FastBlur9", {{"_MainTex", ShaderPropertyType::Texture},
//                                        {"_BlurSize", ShaderPropertyType::Float, 1}},
//                      ShaderEffect::Blur9("_BlurSize"));
//
// The registry starts with the engine's own shaders, which draw plainly:
//   "UI/Default"        _MainTex
//   "Particles/Default" _MainTex
// Main thread only, like the rest of the scene. An engine reset goes back to those two.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderPropertyType { Float, Texture };

struct ShaderEffect {
    enum class Kind {
        None,
        // A 9-tap blur of the texture; input: the distance between taps in pixels.
        Blur9,
        // A bright band across the graphic along its diagonal; inputs: the band's centre
        // (0..1 from the lower-left to the upper-right corner) and its width in that measure.
        ShineBand,
    };

    Kind kind = Kind::None;
    // Names of the float properties feeding the effect, in the order listed above.
    std::vector<std::string> inputs;

    static ShaderEffect Blur9(std::string tapDistance) { return {Kind::Blur9, {std::move(tapDistance)}}; }
    static ShaderEffect ShineBand(std::string location, std::string width)
    {
        return {Kind::ShineBand, {std::move(location), std::move(width)}};
    }
    // How many inputs an effect of this kind reads.
    static std::size_t InputCount(Kind kind);
};

class Shader {
public:
    struct Property {
        std::string name;
        ShaderPropertyType type = ShaderPropertyType::Float;
        float defaultValue = 0; // floats only
    };

    // Throws std::invalid_argument for an empty name, or an effect whose inputs are not as
    // many as its kind reads or do not each name a float property of the shader.
    Shader(std::string name, std::vector<Property> properties, ShaderEffect effect = {});

    const std::string& name() const { return _name; }
    const std::vector<Property>& properties() const { return _properties; }
    const ShaderEffect& effect() const { return _effect; }
    // Null when the shader declares no property of that name.
    const Property* FindProperty(std::string_view name) const;

    // The registered shader of that name, or null.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    // Adds or replaces a shader; materials made from a replaced one keep theirs.
    static std::shared_ptr<const Shader> Register(std::string name, std::vector<Property> properties,
                                                  ShaderEffect effect = {});
    // False when no shader had the name. Platforms without a shader remove it this way.
    static bool Unregister(std::string_view name);
    // Back to exactly the engine's own shaders; for tests that changed the registry.
    static void ResetRegistry();

    static constexpr const char* Default = "UI/Default";
    static constexpr const char* ParticlesDefault = "Particles/Default";

private:
    std::string _name;
    std::vector<Property> _properties;
    ShaderEffect _effect;
};

} // namespace engine
