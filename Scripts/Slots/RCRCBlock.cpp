/*
 * Sets a glint gliding back and forth without end, to a target height derived from the block's own
 * rectangle.
 */
#include "Slots/RCRCBlock.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

void RCRCBlock::Awake() { _rectTransform = dynamic_cast<engine::RectTransform*>(transform()); }

void RCRCBlock::Start() { animate(true); }

void RCRCBlock::animate(bool value)
{
    if (value == _animate)
        return;
    _animate = value;
    engine::GameObject* glint = blick.get();
    if (!glint)
        return;
    const engine::RectTransform* rect = _rectTransform.get();
    // A block 400 high gives a half of 200 and a target of local y -300; without a rectangle the
    // target is -100.
    const float half = rect ? rect->rect().height * 0.5f : 0;
    engine::Tween::Cancel(glint);
    engine::Tween::MoveLocalY(glint, -(half + 100), 4.0f).SetEase(engine::Ease::InOutSine).SetLoopPingPong(-1);
}
