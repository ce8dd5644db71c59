/*
 * Registers the blur and shine shaders and puts the shine on a graphic. RegisterGameShaders has to
 * run before AddShine, which looks its shader up by name and gives back null when there is none.
 */
#include "content/shaders/GameShaders.h"

#include "Slots/RCGlowAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/media/Material.h"
#include "engine/media/Shader.h"
#include "engine/ui/Graphic.h"

namespace content {

void RegisterGameShaders()
{
    using engine::Shader;
    using engine::ShaderEffect;
    using T = engine::ShaderPropertyType;
    const Shader::Property mainTex{"_MainTex", T::Texture, 0};
    // The property is named twice, in the list and in the effect, and the two have to agree.
    Shader::Register(BlurShader, {mainTex, {"_BlurSize", T::Float, 1}}, ShaderEffect::Blur9("_BlurSize"));
    Shader::Register(ShineShader, {mainTex, {"_ShineLocation", T::Float, 0}, {"_ShineWidth", T::Float, 0.25f}},
                     ShaderEffect::ShineBand("_ShineLocation", "_ShineWidth"));
}

RCGlowAnimation* AddShine(engine::Graphic* graphic, bool onAtStart, float duration, float width)
{
    // A null graphic skips the lookup and ends in the same null result, so callers have to check
    // what they get.
    const auto shader = graphic ? engine::Shader::Find(ShineShader) : nullptr;
    if (!shader)
        return nullptr;
    // A new material per call keeps the shine of one graphic apart from that of another.
    graphic->material(engine::Material::Create(shader));
    return graphic->gameObject()->AddComponentWith<RCGlowAnimation>([&](RCGlowAnimation& glow) {
        glow.duration = duration;
        glow.width = width;
        glow.ignoreTimeScale = true;
        glow.animateOnWake = onAtStart;
    });
}

} // namespace content
