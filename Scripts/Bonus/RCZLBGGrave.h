#pragma once
// One grave of the bonus panel, a toggle the player opens. Opening raises a zombie hand drawn
// uniformly from the grave's hand templates and reports the reward it holds; Disappear sinks the
// hand and closes the grave for the next bonus.
//
// The toggle going off again (Disappear) reports the raised hand's reward once more; the panel
// takes no pick once none remain, which is the only time graves close.
//
// Scene data: animations (zombie-hand templates, each with an RCZLBGZombieHand). The grave's
// object carries the toggle.

#include "Bonus/RCZLBGRewardTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <vector>

namespace engine {
class Toggle;
}

class RCZLBGZombieHand;

class RCZLBGGrave final : public engine::Behaviour {
public:
    std::vector<engine::Prefab> animations;
    engine::Event<RCZLBGRewardTypes> ValueChangedEvent;

    // The toggle's value-changed handler.
    void OnValueChanged(bool value);

    bool interactable() const;
    void interactable(bool value);
    // The toggle's on state (the grave open); a change runs OnValueChanged.
    bool enable() const;
    void enable(bool value);

    // Builds a hand from a uniformly drawn template under the grave and raises it. A grave
    // without hand templates, or a template without an RCZLBGZombieHand, throws.
    RCZLBGZombieHand* CreateZombieHand();
    // Raises a hand without reporting a pick.
    void Appear();
    // Closes the grave, makes it interactable again and sinks its hand.
    void Disappear();

    RCZLBGZombieHand* hand() const;
    engine::Toggle* toggle() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<RCZLBGZombieHand> _curr;
    engine::Ref<engine::Toggle> _toggle;
};
