/*
 * Links a toggle to a zombie hand and reports the hand's reward to subscribers. Switching the
 * toggle on locks it, creates a hand into _curr and raises ValueChangedEvent; Disappear unlocks it
 * for another round and sinks the hand. The toggle and the hand are held as references that are
 * checked at each use, so a grave without either stays inert.
 */
#include "Bonus/RCZLBGGrave.h"

#include "Bonus/RCZLBGZombieHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Toggle.h"

#include <stdexcept>
#include <string>

void RCZLBGGrave::Awake()
{
    _toggle = GetComponent<engine::Toggle>();
    if (engine::Toggle* t = _toggle.get())
        t->onValueChanged.Subscribe(this, [this](bool value) { OnValueChanged(value); });
}

void RCZLBGGrave::OnDestroy()
{
    if (engine::Toggle* t = _toggle.get())
        t->onValueChanged.UnsubscribeAll(this);
}

RCZLBGZombieHand* RCZLBGGrave::hand() const { return _curr.get(); }

engine::Toggle* RCZLBGGrave::toggle() const { return _toggle.get(); }

void RCZLBGGrave::OnValueChanged(bool value)
{
    // The toggle is locked before the hand is built, so the player cannot switch an opened grave
    // off again.
    if (value) {
        interactable(false);
        _curr = CreateZombieHand();
    }
    // Runs for both directions: switching on reports the hand just created, switching off reports
    // the one still held.
    if (RCZLBGZombieHand* hand = _curr.get())
        ValueChangedEvent.Raise(hand->RewardType());
}

bool RCZLBGGrave::interactable() const
{
    const engine::Toggle* t = _toggle.get();
    return t && t->interactable();
}

void RCZLBGGrave::interactable(bool value)
{
    engine::Toggle* t = _toggle.get();
    if (t && t->interactable() != value)
        t->interactable(value);
}

bool RCZLBGGrave::enable() const
{
    const engine::Toggle* t = _toggle.get();
    return t && t->isOn();
}

void RCZLBGGrave::enable(bool value)
{
    engine::Toggle* t = _toggle.get();
    // Writing only a changed value keeps a repeated call from touching the toggle.
    if (t && t->isOn() != value)
        t->isOn(value);
}

RCZLBGZombieHand* RCZLBGGrave::CreateZombieHand()
{
    if (animations.empty())
        throw std::logic_error("RCZLBGGrave: the grave has no zombie-hand templates");
    // The size serves as an exclusive upper bound: with 3 templates the index is 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(animations.size()));
    auto* hand = animations[static_cast<std::size_t>(index)].Instantiate<RCZLBGZombieHand>(transform());
    if (!hand)
        throw std::logic_error("RCZLBGGrave: hand template " + std::to_string(index) + " has no RCZLBGZombieHand");
    return hand->Instantiate();
}

void RCZLBGGrave::Appear()
{
    _curr = CreateZombieHand();
}

void RCZLBGGrave::Disappear()
{
    // The toggle goes off while _curr still holds the hand; sinking it comes last because that
    // ends in its destruction.
    enable(false);
    interactable(true);
    if (RCZLBGZombieHand* hand = _curr.get())
        hand->appear(false);
}
