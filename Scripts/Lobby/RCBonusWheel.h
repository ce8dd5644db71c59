#pragma once
// The daily bonus wheel: a panel that opens over the lobby, turns its wheel onto one of 14
// prize segments, multiplies the prize by the day factor (the days since install, counted
// around the day marks) and pays it through its alert.
//
// The prize is fixed, and the lobby's wheel button locked for 24 hours with the "wheel" timer,
// the moment the wheel starts turning: quitting before collecting cannot win another turn. The
// timer carries the prize in its length (24 hours less prize + 1 ticks of 100 ns, a quarter of a
// second for the largest prize), and its payment is a credited transaction kept with the exact
// bank, written in the same save as the coins, as a purchase's is. A prize a quit left unpaid is
// paid, once, when the lobby next starts.
//
// Segment i sits i steps of 360/14 degrees clockwise from the top of the wheel art, so a turn
// that ends at the angle i x 360/14 leaves it under the pointer at the top.
//
// Scene data of the wheel: rotate (whole turns), duration, wheel (the turning picture), day,
// alert, prizeLabels (one per segment, riding on the wheel), landed (the highlight over the
// segment under the pointer); a RCBonusWheelAnimation on the same object. Of the animation: wheelParticle, canvas
// (the panel's controls), duration, content (scales; carries the board's canvas group), ring;
// the dimming image on its own object.

#include "Game/DateTime.h"
#include "SlotUI/RCAlert.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;
} // namespace engine

class RCBonusWheel;
class RCTimer;

// One mark per day of the wheel's cycle.
class RCBonusWheelDay final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Toggle>> days;

    int DayCount() const { return static_cast<int>(days.size()); }
    // Marks `day`, clamped to the marks (a negative day marks the first); the others go off.
    void SetDay(int day);
};

// Shows and hides the wheel panel on unscaled time.
class RCGlowAnimation;

class RCBonusWheelAnimation final : public engine::Behaviour {
public:
    engine::Prefab wheelParticle;
    engine::Ref<engine::CanvasGroup> canvas;
    float duration = 0.5f;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> ring;

    bool active() const { return _active; }
    void Appear();
    void Disappear();

protected:
    // The panel starts hidden and lets the pointer through.
    void Awake() override;

private:
    void Controls(bool on);
    engine::CanvasGroup* Board() const;

    engine::Ref<engine::Image> _background;
    int _scaleId = 0;
    int _alphaId = 0;
    int _alphaBoardId = 0;
    engine::Ref<engine::GameObject> _particle;
    engine::Ref<RCGlowAnimation> _glow; // on `ring`, shining while the panel is open
    bool _active = false;
};

// The wheel's prize alert.
class RCLobbyWheelAlert final : public RCAlertRewardAnim {
public:
    engine::Ref<RCBonusWheel> mainWheel;

    void Appear(Coins win, Action callback);
    using RCAlertRewardAnim::Appear;
    // Pays the prize with the bank's count-up and closes; the wheel closes after the alert.
    void OnCollect() override;
};

class RCBonusWheel final : public engine::Behaviour {
public:
    static constexpr int SegmentCount = 14;
    static constexpr float SegmentAngle = 360.0f / SegmentCount;
    static constexpr std::array<Coins, SegmentCount> Prizes{100000, 300000, 75000, 10000, 1500, 1500, 2500,
                                                            12000,  3000,   10000, 25000, 5000, 7500, 50000};
    static constexpr std::int32_t WheelHours = 24;

    std::int32_t rotate = 5;
    float duration = 5.0f;
    engine::Ref<engine::RectTransform> wheel;
    engine::Ref<RCBonusWheelDay> day;
    engine::Ref<RCLobbyWheelAlert> alert;
    // Segment i's prize label: turned along its radius, flipped on whichever side of the wheel
    // would show it upside down.
    std::vector<engine::Ref<engine::Text>> prizeLabels;
    // Shown over the segment the wheel stopped on, with its label enlarged, until the next opening.
    engine::Ref<engine::GameObject> landed;

    // Opens the panel and marks today's day factor.
    void Appear();
    // The spin button.
    void OnSpin();
    // Locks the wheel for 24 hours, then hides the panel.
    void Disappear();
    // Starts the 24-hour "wheel" timer (nothing when it runs already).
    void LockWheel();

    // The wheel timer's length for a spin of `prize` coins: 24 hours less prize + 1 ticks.
    static TimeSpan LockLength(Coins prize);
    // The prize the timer carries; 0 for a lock that carries none.
    static Coins LockedPrize(const RCTimer& timer);
    // The prize's payment as a credited transaction of the money file ("wheel <start ticks>").
    static std::string PrizeTransaction(const RCTimer& timer);
    // Remembers the prize of this wheel's latest spin as paid, unsaved: the coins' save that
    // follows carries both.
    void RecordPrizePaid();

    // The turn that brings the wheel from `angle` to segment `index` after about `turns` whole
    // turns clockwise (negative degrees).
    static float TurnAmount(std::int32_t turns, int index, float angle);

    Coins reward() const { return _reward; }
    std::int32_t multiplier() const { return _multiplier; }
    bool spinning() const { return _spinning; }
    // The segment the last turn stopped on, or -1 before the first turn of this opening.
    int landedIndex() const { return _landedIndex; }

protected:
    void Awake() override;
    // Keeps every prize label readable as the wheel turns.
    void LateUpdate() override;
    // Pays a prize a quit left unpaid.
    void Start() override;
    void OnDestroy() override;

private:
    void Rotate(float amount, float seconds);
    void Reward();
    void ShowLanded(int index);

    Coins _reward = 0;
    int _index = 0;
    int _landedIndex = -1;
    std::int32_t _multiplier = 1;
    std::shared_ptr<RCTimer> _lock;
    engine::Ref<RCBonusWheelAnimation> _animation;
    bool _spinning = false;
};
