/*
 * Registers two UI shaders with the engine, each as a property list plus an effect.
 */
#include "content/shaders/GameShaders.h"

#include "engine/media/Shader.h"

namespace content {

void RegisterGameShaders()
{
    using engine::Shader;
    using engine::ShaderEffect;
    using T = engine::ShaderPropertyType;
    const Shader::Property mainTex{"_MainTex", T::Texture, 0};
    // The effect finds its setting by property name, so both spellings must match.
    Shader::Register(BlurShader, {mainTex, {"_BlurSize", T::Float, 1}}, ShaderEffect::Blur9("_BlurSize"));
    Shader::Register(ShineShader, {mainTex, {"_ShineLocation", T::Float, 0}, {"_ShineWidth", T::Float, 0.25f}},
                     ShaderEffect::ShineBand("_ShineLocation", "_ShineWidth"));
}

} // namespace content
