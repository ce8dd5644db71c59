#pragma once
// The lobby's present: a gift box to open every 30 minutes. Opening it starts the "present"
// timer; once the timer is registered the present pays its coins, flying to the bank, and
// counts down; at the end a new box jumps in.
//
// Scene data of the present: timerLabel, present (the box template), bar (a filled picture),
// coinPanel, reward, timeProperty, readyLabel (says the box is ready; shown only then),
// paidLabel (rises with the amount just paid). The box carries a button bound to OnPresent and
// a canvas group it fades with.

#include "Game/IRCTimer.h"
#include "Game/RCUtilities.h"

#include "Game/Coins.h"
#include "Game/RCMeters.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class RCBankCoinPanel;

class RCLobbyPresent final : public engine::Behaviour, public IRCTimer {
public:
    // The free gift's coins, in the lobby and in the machines' out-of-coins offer.
    static constexpr Coins GiftCoins = 2500;

    engine::Ref<engine::Text> timerLabel;
    engine::Prefab present;
    engine::Ref<engine::Image> bar;
    engine::Ref<RCBankCoinPanel> coinPanel;
    Coins reward = 1000;
    RCTimeProperty timeProperty = RCTimeProperty::Minutes | RCTimeProperty::Seconds;
    engine::Ref<engine::GameObject> readyLabel;
    engine::Ref<engine::Text> paidLabel;

    bool active() const { return _active; }
    // true: a box appears; false (after true): the reward is paid.
    void active(bool value);
    void CreatePresent();
    // Opens the box waiting in the present, if there is one (a tap beside the box on its plate).
    void Open();

    void TimerTick(RCTimer& timer, double seconds) override;
    void TimerStop(RCTimer& timer, double seconds) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void OnTimerCreated(const std::string& key);
    // Listens to the present timer when there is one, else shows a box.
    void FollowTimer();
    // The amount just paid rises from the box and fades.
    void ShowPaid(Coins amount);

    bool _active = false;
    bool _started = false;
    engine::Vector3 _paidFrom;
    int _paidMoveId = 0;
    int _paidFadeId = 0;
};

class RCLobbyPresentBox final : public engine::Behaviour {
public:
    // The box's button: starts the present's countdown and fades the box away.
    void OnPresent();
    // Fades out in 0.2 s and then goes; `callback` runs at once.
    void Disappear(std::function<void()> callback);

    // Hops `object` to `target` along a straight path, `jumps` parabolic hops of peak `height`.
    static engine::Tween JumpTo(engine::GameObject* object, engine::Vector3 target, float height, int jumps,
                                float duration);
    static engine::Tween JumpBy(engine::GameObject* object, engine::Vector3 delta, float height, int jumps,
                                float duration);

protected:
    void Awake() override;
    // Jumps in from the left while it grows, then pulses.
    void Start() override;

private:
    bool _opened = false;
};
