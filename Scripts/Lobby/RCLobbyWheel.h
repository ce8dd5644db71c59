#pragma once
// The lobby's wheel button. Available (badge pulsing, button live) while no "wheel" timer is
// registered; locked with a countdown while one runs; available again when it stops.
//
// Scene data: spinIt (the badge, with a picture), timerBoard, timerLabel; a button on the same
// object.

#include "Game/IRCTimer.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

class RCLobbyWheel final : public engine::Behaviour, public IRCTimer {
public:
    engine::Ref<engine::GameObject> spinIt;
    engine::Ref<engine::Image> timerBoard;
    engine::Ref<engine::Text> timerLabel;

    bool enable() const { return _enable; }
    void enable(bool value);
    void SetEnable(bool value);

    void TimerTick(RCTimer& timer, double seconds) override;
    void TimerStop(RCTimer& timer, double seconds) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void OnTimerCreated(const std::string& key);

    engine::Ref<engine::Button> _button;
    bool _enable = true;
    bool _started = false;
    bool _badgeScaleKnown = false;
    engine::Vector3 _badgeScale;
};
