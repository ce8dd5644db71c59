/*
 * Times how long the spin button is held, from OnSpinDown to OnSpinUp, and lets Update turn
 * auto-spin on once holdDuration has passed.
 */
#include "Slots/RCReelAutoSpin.h"

#include "Slots/RCReels.h"

#include "SlotUI/RCBottomPanel.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <utility>

void RCReelAutoSpin::Awake() { _reels = GetComponent<RCReels>(); }

void RCReelAutoSpin::OnSpinDown()
{
    RCReels* reels = _reels.get();
    if (reels && reels->autoSpin()) {
        // Timing stays off after a stopping press, so the same hold cannot switch auto-spin back
        // on.
        _start = false;
        reels->SetAutoSpin(false);
        return;
    }
    _start = true;
    _startTime = engine::Time::time();
}

void RCReelAutoSpin::OnSpinUp() { _start = false; }

void RCReelAutoSpin::Update()
{
    RCReels* reels = _reels.get();
    if (!_start || !reels || reels->autoSpin() || engine::Time::time() - _startTime < holdDuration)
        return;
    reels->SetAutoSpin(true);
    // Ends the timing, or a hold still going on would restart auto-spin as soon as something else
    // stopped it.
    _start = false;
}

void RCReelAutoSpin::SwapSpinSprite(RCBottomPanel* basePanel)
{
    engine::Button* button = basePanel ? basePanel->spinButton.get() : nullptr;
    if (!button)
        return;
    if (engine::Image* image = button->image()) {
        std::shared_ptr<engine::Sprite> current = image->sprite();
        // The old look is stored where the new one was taken from, so a second call restores it.
        image->sprite(std::exchange(normalSprite, std::move(current)));
    }
    engine::SpriteState current = button->spriteState();
    button->spriteState(std::exchange(state, std::move(current)));
}
