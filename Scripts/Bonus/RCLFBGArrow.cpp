/*
 * Runs two endless ping-pong tweens, one on the arrow's scale and one on its glow's alpha. The
 * animate setter drops repeated values and passes real changes to Animate, which clears the old
 * state before it starts anything.
 */
#include "Bonus/RCLFBGArrow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

void RCLFBGArrow::Start() { GlowImage(); }

void RCLFBGArrow::OnDisable()
{
    if (_animate)
        animate(false);
}

engine::Image* RCLFBGArrow::GlowImage()
{
    if (!_glow)
        if (engine::GameObject* object = glow.get())
            _glow = object->GetComponent<engine::Image>();
    return _glow.get();
}

void RCLFBGArrow::animate(bool value)
{
    if (value == _animate)
        return;
    _animate = value;
    Animate(value);
}

void RCLFBGArrow::Animate(bool value)
{
    // The loops never end by themselves, so a restart without these cancels would stack a second
    // pair on the first.
    engine::Tween::Cancel(gameObject());
    engine::Image* image = GlowImage();
    if (image)
        engine::Tween::Cancel(image->gameObject());
    transform()->localScale(engine::Vector3::one());
    if (image) {
        engine::Color color = clean;
        color.a = 0;
        image->color(color);
    }
    if (!value)
        return;
    engine::Tween::Scale(gameObject(), {0.9f, 1.1f, 1.0f}, 1.0f).SetLoopPingPong(-1);
    if (image)
        engine::Tween::Alpha(image, 0.5f, 1.0f).SetFrom(0.0f).SetLoopPingPong(-1);
}
