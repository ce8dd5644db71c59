/*
 * Drives the shine with a repeating tween that writes its position into a private copy of the
 * graphic's material. The on state and the tween's id are kept apart, so disabling the component
 * ends the tween but remembers that the glow was on.
 */
#include "Slots/RCGlowAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/media/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

void RCGlowAnimation::Start()
{
    // Must come before SetMaterial, which does nothing until the copy exists.
    GetMaterial();
    SetMaterial();
    if (!animateOnWake)
        return;
    engine::Ref<RCGlowAnimation> self(this);
    engine::Tween::DelayedCall(gameObject(), 1.0f, [self] {
        RCGlowAnimation* glow = self.get();
        // A glow switched on during the one-second wait is already sweeping and is left alone.
        if (!glow || glow->_enable)
            return;
        glow->_enable = true;
        glow->StartSweep();
    }).SetIgnoreTimeScale(ignoreTimeScale);
}

void RCGlowAnimation::OnEnable()
{
    if (_enable && !engine::Tween::IsTweening(_actionId))
        StartSweep();
}

// Leaves _enable as it is, which lets OnEnable start the sweep again.
void RCGlowAnimation::OnDisable()
{
    engine::Tween::Cancel(_actionId);
    _actionId = 0;
    SetShineLocation(0);
}

void RCGlowAnimation::OnDestroy()
{
    if (!_enable)
        return;
    _enable = false;
    SetShineLocation(0);
    engine::Tween::Cancel(_actionId);
}

void RCGlowAnimation::enable(bool value)
{
    if (value == _enable)
        return;
    _enable = value;
    Action(value);
}

// Starts or ends the sweep without touching _enable; going through enable keeps the two in step.
void RCGlowAnimation::Action(bool animate)
{
    if (animate) {
        StartSweep();
        return;
    }
    SetShineLocation(0);
    Stop(animate);
}

void RCGlowAnimation::StartSweep()
{
    engine::Tween::Cancel(_actionId); // one sweep at a time
    engine::Ref<RCGlowAnimation> self(this);
    // Taken once per start, so a later change of location shows from the next StartSweep on.
    const float base = location;
    // With a duration of 1 the value runs from -1 to 1 in 2 s: one second of pause, then one
    // second of sweep.
    _actionId = engine::Tween::Value(gameObject(), -duration, 1.0f, 2 * duration)
                    .SetEase(engine::Ease::Linear)
                    .SetRepeat(repeat)
                    .SetIgnoreTimeScale(ignoreTimeScale)
                    .SetOnUpdate([self, base](float v) {
                        // Values up to 0 are the pause before the sweep.
                        if (v > 0 && v <= 1)
                            if (RCGlowAnimation* glow = self.get())
                                glow->SetShineLocation(base + v);
                    })
                    .id();
}

void RCGlowAnimation::Stop(bool) { engine::Tween::Cancel(_actionId); }

void RCGlowAnimation::SetShineLocation(float value)
{
    if (engine::Material* material = Material())
        material->SetFloat("_ShineLocation", value);
}

engine::Material* RCGlowAnimation::Material() { return GetMaterial(); }

// The copy is made on first use. Without a graphic or a material on it this returns null, and the
// next call tries again.
engine::Material* RCGlowAnimation::GetMaterial()
{
    if (!_material)
        if (auto* image = GetComponent<engine::Graphic>(); image && image->material())
            // An own copy, so images sharing the shine material do not sweep together.
            _material = std::make_shared<engine::Material>(*image->material());
    return _material.get();
}

// Width is written only here, so a change to it needs another call to show.
void RCGlowAnimation::SetMaterial()
{
    auto* image = GetComponent<engine::Graphic>();
    if (!image || !_material)
        return;
    image->material(_material);
    _material->SetFloat("_ShineWidth", width);
    _material->SetFloat("_ShineLocation", location);
}
