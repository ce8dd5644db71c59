/*
 * Swaps the frame texture into a win effect: the base class makes the effect, then its material is
 * copied, changed and put back.
 */
#include "Slots/RCZLSymbol.h"

#include "Slots/RCPayline.h"

#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"

#include <stdexcept>
#include <string>

void RCZLSymbol::AddParticle(const RCPayline* payline, float mult)
{
    RCSymbol::AddParticle(payline, mult);
    // Read after the base call, which may have just made the effect; without an effect or a
    // payline there is nothing to dress.
    engine::ParticleSystem* effect = particle();
    if (!payline || !effect)
        return;
    const std::shared_ptr<engine::Texture>& frame = FrameForPayline(*payline);
    // The effect's own copy: templates may share one material between their instances.
    auto material = effect->material() ? std::make_shared<engine::Material>(*effect->material()) : nullptr;
    if (!material)
        return;
    material->SetTexture("_MainTex", frame);
    effect->material(std::move(material));
}

const std::shared_ptr<engine::Texture>& RCZLSymbol::FrameForPayline(const RCPayline& payline) const
{
    const int index = payline.line ? payline.line->number - 1 : 0;
    if (index < 0 || index >= static_cast<int>(paylineFrameTextures.size()))
        throw std::out_of_range("RCZLSymbol: no frame texture for line " +
                                std::to_string(payline.line ? payline.line->number : 0) + " (" +
                                std::to_string(paylineFrameTextures.size()) + " textures)");
    return paylineFrameTextures[static_cast<std::size_t>(index)];
}
