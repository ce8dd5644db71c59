#pragma once
// Shaders are named descriptions of how a material draws: the renderer recognises the name,
// and the declared properties give a material its defaults. The registry starts with the
// built-in UI shaders:
//   "UI/Default"       _MainTex
//   "UI/FastBlur9"     _MainTex, _BlurSize (blur radius in pixels, default 1)
//   "UI/Shine"         _MainTex, _ShineLocation (0..1 across the image, default 0),
//                      _ShineWidth (fraction of the image, default 0.25)
//   "Particles/Default" _MainTex
// Main thread only, like the rest of the scene. An engine reset restores the built-ins.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderPropertyType { Float, Texture };

class Shader {
public:
    struct Property {
        std::string name;
        ShaderPropertyType type = ShaderPropertyType::Float;
        float defaultValue = 0; // floats only
    };

    Shader(std::string name, std::vector<Property> properties);

    const std::string& name() const { return _name; }
    const std::vector<Property>& properties() const { return _properties; }
    // Null when the shader declares no property of that name.
    const Property* FindProperty(std::string_view name) const;

    // The registered shader of that name, or null.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    // Adds or replaces a shader; materials made from a replaced one keep theirs.
    static std::shared_ptr<const Shader> Register(std::string name, std::vector<Property> properties);
    // False when no shader had the name. Platforms without a shader remove it this way.
    static bool Unregister(std::string_view name);
    // Back to exactly the built-in shaders; for tests that changed the registry.
    static void ResetRegistry();

    static constexpr const char* Default = "UI/Default";
    static constexpr const char* FastBlur9 = "UI/FastBlur9";
    static constexpr const char* Shine = "UI/Shine";
    static constexpr const char* ParticlesDefault = "Particles/Default";

private:
    std::string _name;
    std::vector<Property> _properties;
};

} // namespace engine
