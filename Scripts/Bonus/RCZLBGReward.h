#pragma once
// The reward a zombie hand holds up: a label whose canvas group fades in when the hand rises and
// out when it sinks. Its type is set in the label's template.

#include "Bonus/RCZLBGRewardTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

class RCZLBGReward final : public engine::Behaviour {
public:
    static constexpr float FadeSeconds = 1.0f;

    RCZLBGRewardTypes type = RCZLBGRewardTypes::Coins_500;

    bool animate() const { return _animate; }
    // Fades the label in (true) or out (false) over FadeSeconds.
    void animate(bool value);

protected:
    // The label starts hidden, so that it fades in when its hand rises.
    void Awake() override;

private:
    engine::Ref<engine::CanvasGroup> _canvas;
    bool _animate = false;
};
