/*
 * Gives a hand one random reward label and plays its rise and its sinking. Instantiate must run
 * first: it creates the label that RewardType reads and starts the rise through appear(true). Both
 * motions share _animationId, so starting one cancels the other, and the end of the sinking
 * destroys the hand's object.
 */
#include "Bonus/RCZLBGZombieHand.h"

#include "Bonus/RCZLBGReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

#include <stdexcept>

void RCZLBGZombieHand::Awake()
{
    // An image on the hand's own object is preferred; the children are searched only when it has
    // none.
    _image = GetComponent<engine::Image>();
    if (!_image)
        _image = GetComponentInChildren<engine::Image>(true);
}

void RCZLBGZombieHand::OnDestroy()
{
    engine::Tween::Cancel(_animationId);
}

RCZLBGZombieHand* RCZLBGZombieHand::Instantiate()
{
    if (rewards.empty())
        throw std::logic_error("RCZLBGZombieHand: the hand has no reward templates");
    const int index = engine::Random::Range(0, static_cast<int>(rewards.size()));
    auto* label = rewards[static_cast<std::size_t>(index)].Instantiate<RCZLBGReward>(transform());
    if (!label)
        throw std::logic_error("RCZLBGZombieHand: reward template " + std::to_string(index) + " has no RCZLBGReward");
    // The label is stored before the rise starts, because appear fades whatever label it finds
    // here.
    _rewardText = label;
    appear(true);
    return this;
}

RCZLBGReward* RCZLBGZombieHand::reward() const { return _rewardText.get(); }

RCZLBGRewardTypes RCZLBGZombieHand::RewardType() const
{
    const RCZLBGReward* label = _rewardText.get();
    if (!label)
        throw std::logic_error("RCZLBGZombieHand: the hand has no reward yet");
    return label->type;
}

void RCZLBGZombieHand::appear(bool value)
{
    // The state starts as false, so sinking a hand that never rose does nothing and does not
    // destroy it.
    if (value == _appear)
        return;
    _appear = value;
    engine::Tween::Cancel(_animationId);
    // Cleared because a rise without an image starts no new motion, and the id would otherwise
    // name the cancelled one.
    _animationId = 0;
    if (RCZLBGReward* label = _rewardText.get())
        label->animate(value);
    // The callback holds a checked reference, since the hand can be destroyed by other means
    // before the motion ends.
    engine::Ref<RCZLBGZombieHand> self(this);
    auto sunk = [self] {
        if (RCZLBGZombieHand* hand = self.get())
            engine::Object::Destroy(hand->gameObject());
    };
    engine::Image* image = _image.get();
    if (!image) {
        // Nothing to play: the hand still goes once the label has faded.
        if (!value)
            _animationId = engine::Tween::DelayedCall(gameObject(), animationData.duration, sunk).id();
        return;
    }
    auto frames = RCUtilities::AnimateWithFrames(image, animationData, 1.0f, !value);
    // Only sinking gets the destroying callback; a risen hand stays until it is told to sink.
    if (!value)
        frames.SetOnComplete(sunk);
    _animationId = frames.id();
}
