/*
 * Switches the lobby's wheel button between available and locked, by whether it can subscribe to
 * the wheel timer. That is asked on Start, on re-enabling and when a wheel timer is created; the
 * answer ends in SetEnable, which sets the badge, button and countdown parts together.
 * enable(bool) is the guarded way in and skips an unchanged value.
 */
#include "Lobby/RCLobbyWheel.h"

#include "Game/RCTimer.h"
#include "Game/RCTimerManager.h"
#include "Game/RCUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

void RCLobbyWheel::OnEnable()
{
    if (RCTimerManager* timers = RCTimerManager::instance.get())
        timers->TimerCreatedEvent.Subscribe(this, [this](RCTimer&, const std::string& key) { OnTimerCreated(key); });
    // Back from being disabled: the timer's state may have changed meanwhile.
    if (_started)
        if (RCTimerManager* timers = RCTimerManager::instance.get())
            SetEnable(!timers->SubsricbeToWheelTimer(this));
}

void RCLobbyWheel::Start()
{
    _started = true;
    _button = GetComponent<engine::Button>();
    RCTimerManager* timers = RCTimerManager::instance.get();
    _enable = timers ? !timers->SubsricbeToWheelTimer(this) : false;
    // SetEnable is called directly, not through enable(bool): _enable already holds the value, and
    // the guarded setter would leave the scene parts untouched.
    SetEnable(_enable);
}

void RCLobbyWheel::OnDisable()
{
    // Stops the pulse and puts the badge back to its resting scale; the next OnEnable asks the
    // timer again.
    if (_enable)
        SetEnable(false);
    if (RCTimerManager* timers = RCTimerManager::instance.get()) {
        timers->UnsubsricbeFromWheelTimer(this);
        timers->TimerCreatedEvent.UnsubscribeAll(this);
    }
}

void RCLobbyWheel::enable(bool value)
{
    if (value != _enable)
        SetEnable(value);
}

void RCLobbyWheel::SetEnable(bool value)
{
    _enable = value;
    if (engine::GameObject* badge = spinIt.get()) {
        if (!_badgeScaleKnown) {
            // Read once, before a pulse has run. Taken again at a pulse's peak, a scale of 1 would
            // be remembered as 1.25 and the next pulse would reach 1.5625.
            _badgeScale = badge->transform()->localScale();
            _badgeScaleKnown = true;
        }
        engine::Tween::Cancel(badge);
        badge->transform()->localScale(_badgeScale);
        if (auto* picture = badge->GetComponent<engine::Image>())
            picture->enabled(value);
        if (value)
            engine::Tween::Scale(badge, _badgeScale * 1.25f, 1.0f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoopPingPong(-1)
                .SetFrameRate(RCUtilities::AmbientPulseRate);
    }
    if (engine::Button* button = _button.get())
        button->interactable(value);
    if (engine::Image* board = timerBoard.get())
        board->gameObject()->SetActive(!value);
    if (engine::Text* label = timerLabel.get())
        label->gameObject()->SetActive(!value);
}

void RCLobbyWheel::OnTimerCreated(const std::string& key)
{
    if (key != RCTimerManager::WheelKey)
        return;
    if (RCTimerManager* timers = RCTimerManager::instance.get())
        enable(!timers->SubsricbeToWheelTimer(this));
}

void RCLobbyWheel::TimerTick(RCTimer&, double seconds)
{
    if (engine::Text* label = timerLabel.get())
        label->text(RCUtilities::TimeFormat(static_cast<float>(seconds), RCTimeProperty::Hour | RCTimeProperty::Minutes |
                                                                              RCTimeProperty::Seconds));
}

void RCLobbyWheel::TimerStop(RCTimer& timer, double)
{
    if (RCTimerManager* timers = RCTimerManager::instance.get())
        timers->DestroyTimer(&timer);
    // SetEnable restarts the pulse from its resting scale, so it is skipped if the wheel is
    // already available.
    if (!_enable)
        SetEnable(true);
}
