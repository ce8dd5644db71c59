#pragma once
// A zombie hand rising out of an opened grave with one reward label. The label is drawn
// uniformly from the hand's reward templates, so the odds of a reward are its share among them.
// Sinking plays the hand's frames backwards and destroys it at the end.
//
// Scene data: animationData (the rising frames) and rewards (reward-label templates, each
// carrying an RCZLBGReward and a canvas group). The hand's image is on its own object or below.

#include "Bonus/RCZLBGRewardTypes.h"
#include "Game/RCUtilities.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <vector>

namespace engine {
class Image;
}

class RCZLBGReward;

class RCZLBGZombieHand final : public engine::Behaviour {
public:
    RCAnimationData animationData;
    std::vector<engine::Prefab> rewards;

    // Creates the reward label and raises the hand; returns itself. A hand without reward
    // templates, or a template without an RCZLBGReward, is malformed scene data and throws.
    RCZLBGZombieHand* Instantiate();

    RCZLBGReward* reward() const;
    // The type of the reward label; throws before Instantiate.
    RCZLBGRewardTypes RewardType() const;

    bool appear() const { return _appear; }
    // Rising (frames forward, label fades in) or sinking (frames backward, label fades out,
    // the hand destroyed at the end).
    void appear(bool value);

    int animationId() const { return _animationId; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Image> _image;
    int _animationId = 0;
    engine::Ref<RCZLBGReward> _rewardText;
    bool _appear = false;
};
