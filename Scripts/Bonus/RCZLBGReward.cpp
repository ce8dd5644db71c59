/*
 * Fades a reward label's canvas group in or out, starting from fully transparent; a label without
 * a group only records its state.
 */
#include "Bonus/RCZLBGReward.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

void RCZLBGReward::Awake()
{
    _canvas = GetComponent<engine::CanvasGroup>();
    if (engine::CanvasGroup* group = _canvas.get())
        group->alpha(0);
}

void RCZLBGReward::animate(bool value)
{
    // Asking for the current state again leaves a running fade undisturbed.
    if (value == _animate)
        return;
    _animate = value;
    // The previous fade is stopped first so that two fades never drive the same alpha.
    engine::Tween::Cancel(gameObject());
    if (engine::CanvasGroup* group = _canvas.get())
        engine::Tween::Alpha(group, value ? 1.0f : 0.0f, FadeSeconds);
}
