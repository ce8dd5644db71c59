/*
 * Runs the lobby's prize wheel: its panel animation, the spin, the payout and the lock until the
 * next turn. OnSpin draws a segment and creates the lock timer before anything moves, Rotate turns
 * the picture, Reward marks the segment and opens the alert, and the alert's OnCollect pays. The
 * prize is encoded in the lock's length, so Start can pay one left uncollected earlier, and a
 * transaction named after the lock's start time guards against paying twice. Callbacks that touch
 * an object hold a Ref to it, as it may be destroyed before they run.
 */
#include "Lobby/RCBonusWheel.h"

#include "Console/DConsole.h"
#include "Game/RCGameSettings.h"
#include "Game/RCSoundManager.h"
#include "Game/RCTimer.h"
#include "Game/RCTimerManager.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "Slots/RCGlowAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

RCSoundManager* Sounds() { return RCSoundManager::instance.get(); }

} // namespace

// --- day marks -------------------------------------------------------------------------------

void RCBonusWheelDay::SetDay(int dayIndex)
{
    if (days.empty())
        return;
    // A day past the last mark lights the last one: with 5 marks, day index 7 lights index 4.
    const int marked = std::clamp(dayIndex, 0, DayCount() - 1);
    for (int i = 0; i < DayCount(); ++i)
        if (engine::Toggle* mark = days[i].get())
            mark->isOn(i == marked);
}

// --- panel animation -------------------------------------------------------------------------

void RCBonusWheelAnimation::Awake()
{
    // The panel starts closed, with a transparent background and the board scaled to nothing,
    // which is the state Appear opens it from.
    _background = GetComponent<engine::Image>();
    if (engine::Image* image = _background.get()) {
        engine::Color c = image->color();
        c.a = 0;
        image->color(c);
    }
    if (engine::GameObject* board = content.get())
        board->transform()->localScale(engine::Vector3::zero());
    if (engine::CanvasGroup* group = Board())
        group->alpha(0);
    if (engine::GameObject* halo = ring.get())
        _glow = halo->GetComponent<RCGlowAnimation>();
    // Comes after _glow is found, since Controls switches the glow as well.
    Controls(false);
}

engine::CanvasGroup* RCBonusWheelAnimation::Board() const
{
    engine::GameObject* board = content.get();
    return board ? board->GetComponent<engine::CanvasGroup>() : nullptr;
}

void RCBonusWheelAnimation::Controls(bool on)
{
    if (RCGlowAnimation* glow = _glow.get())
        glow->enable(on);
    if (engine::CanvasGroup* group = canvas.get()) {
        group->interactable(on);
        group->blocksRaycasts(on);
    }
}

void RCBonusWheelAnimation::Appear()
{
    // _active stays set until Disappear has finished its fade, so opening again before then
    // creates no second particle. The tweens below restart all the same.
    if (!_active) {
        _active = true;
        Controls(true);
        if (wheelParticle && !_particle)
            _particle = wheelParticle.Instantiate(transform());
    }
    // Disappear hangs its hide step on the tween with this id, so that one is cancelled before the
    // new fade starts.
    engine::Tween::Cancel(_alphaId);
    if (engine::Image* image = _background.get())
        _alphaId = engine::Tween::Alpha(image, 0.75f, 0.4f).SetIgnoreTimeScale().id();
    engine::Tween::Cancel(_alphaBoardId);
    if (engine::CanvasGroup* group = Board()) {
        group->alpha(0);
        _alphaBoardId = engine::Tween::Alpha(group, 1.0f, 0.3f).SetIgnoreTimeScale().id();
    }
    engine::Tween::Cancel(_scaleId);
    if (engine::GameObject* board = content.get()) {
        board->transform()->localScale(engine::Vector3::zero());
        // Scripts that drive a window wait for this line rather than for the animation's time.
        _scaleId = engine::Tween::Scale(board, engine::Vector3::one(), duration)
                       .SetEase(engine::Ease::OutBack)
                       .SetIgnoreTimeScale()
                       .SetOnComplete([] { engine::Log::Info("[RCBonusWheel] The wheel stands open"); })
                       .id();
    }
}

void RCBonusWheelAnimation::Disappear()
{
    engine::Tween::Cancel(_scaleId);
    if (engine::GameObject* board = content.get()) {
        board->transform()->localScale(engine::Vector3::one());
        _scaleId = engine::Tween::Scale(board, engine::Vector3::zero(), duration)
                       .SetEase(engine::Ease::InBack)
                       .SetIgnoreTimeScale()
                       .id();
    }
    engine::Tween::Cancel(_alphaBoardId);
    if (engine::CanvasGroup* group = Board()) {
        group->alpha(1);
        _alphaBoardId = engine::Tween::Alpha(group, 0.0f, 0.3f).SetIgnoreTimeScale().id();
    }
    engine::Ref<RCBonusWheelAnimation> self(this);
    // Ends the closing. Clearing _active lets the next Appear switch the controls on and create a
    // fresh particle.
    auto hidden = [self] {
        RCBonusWheelAnimation* panel = self.get();
        if (!panel)
            return;
        panel->_active = false;
        panel->Controls(false);
        if (engine::GameObject* particle = panel->_particle.get())
            engine::Object::Destroy(particle);
        panel->_particle.reset();
    };
    engine::Tween::Cancel(_alphaId);
    // Without a background image, a plain delay of the same 0.4 s runs the hide step, so the panel
    // still ends up inactive.
    if (engine::Image* image = _background.get())
        _alphaId = engine::Tween::Alpha(image, 0.0f, 0.4f).SetIgnoreTimeScale().SetOnComplete(hidden).id();
    else
        _alphaId = engine::Tween::DelayedCall(gameObject(), 0.4f, hidden).SetIgnoreTimeScale().id();
}

// --- prize alert -----------------------------------------------------------------------------

void RCLobbyWheelAlert::Appear(Coins win, Action callback)
{
    source = CoinSource::Wheel;
    AppearWithReward(win, std::move(callback));
}

void RCLobbyWheelAlert::OnCollect()
{
    // Once per opening: a second press while the alert fades would pay again.
    if (!_active || _closing)
        return;
    // The prize is remembered as paid first, unsaved; the coins' save carries both.
    RCBonusWheel* wheel = mainWheel.get();
    if (wheel)
        wheel->RecordPrizePaid();
    AddCoins();
    if (wheel)
        wheel->LockWheel();
    // The wheel's panel closes after the alert has gone; the Ref covers a wheel destroyed in
    // between.
    engine::Ref<RCBonusWheel> owner(wheel);
    Disappear([owner] {
        if (RCBonusWheel* w = owner.get())
            w->Disappear();
    });
}

// --- the wheel -------------------------------------------------------------------------------

void RCBonusWheel::Awake()
{
    _animation = GetComponent<RCBonusWheelAnimation>();
}

void RCBonusWheel::LateUpdate()
{
    for (const auto& ref : prizeLabels) {
        engine::Text* label = ref.get();
        if (!label)
            continue;
        engine::Transform* t = label->transform();
        // Along the radius the text reads outwards at +90 degrees from its holder and inwards at
        // +270: whichever points its line to the right (or straight up or down) is upright.
        const float local = t->localEulerAngles().z;
        // The world angle minus the label's own leaves the holder's. With the holder at 90 degrees
        // the sine is 1 and the label gets 270; at 270 the sine is -1 and it gets 90. Both add up
        // to 360, which is level text.
        const float holder = (t->eulerAngles().z - local) * engine::math::Deg2Rad;
        // The 0.02 margin keeps rounding noise around 0 and 180 degrees from flipping the label
        // back and forth.
        const float upright = std::sin(holder) > 0.02f ? 270.0f : 90.0f;
        // remainder compares across the wrap, so -90 and 270 count as equal. The half degree of
        // tolerance avoids rewriting the angle each frame over a rounding error.
        if (std::abs(std::remainder(local - upright, 360.0f)) > 0.5f)
            t->localEulerAngles({0, 0, upright});
    }
}

// An index of -1 clears the display: the mark is hidden and no label matches, so they go back to
// normal size.
void RCBonusWheel::ShowLanded(int index)
{
    _landedIndex = index;
    if (engine::GameObject* mark = landed.get())
        mark->SetActive(index >= 0);
    for (int i = 0; i < static_cast<int>(prizeLabels.size()); ++i)
        if (engine::Text* label = prizeLabels[static_cast<std::size_t>(i)].get())
            label->transform()->localScale(engine::Vector3::one() * (i == index ? 1.3f : 1.0f));
}

namespace {

// Starting from int64_t keeps the product in 64 bits: 24 hours are 864,000,000,000 ticks.
constexpr int64_t DayTicks = int64_t{RCBonusWheel::WheelHours} * 3600 * TimeSpan::TicksPerSecond;
// Far above any prize (300,000 at the highest day factor is 2.1 M), and at most 10 s of the lock.
constexpr Coins MostPrize = 100'000'000;

} // namespace

// Stores the prize as the time missing from a full lock: a prize of 500 makes it 501 ticks short.
// The extra tick keeps a prize of zero distinct from a full-length lock, and the clamp bounds how
// much the lock can lose.
TimeSpan RCBonusWheel::LockLength(Coins prize) { return TimeSpan(DayTicks - (std::clamp<Coins>(prize, 0, MostPrize) + 1)); }

// Undoes LockLength: 501 ticks short gives 500, and a length outside the range counts as no prize.
// Changing DayTicks or MostPrize would alter how locks that already exist are read.
Coins RCBonusWheel::LockedPrize(const RCTimer& timer)
{
    // What the lock is short of 24 hours; a lock of exactly 24 hours is from before prizes were kept in it.
    const int64_t marker = DayTicks - timer.time.ticks();
    return marker >= 1 && marker <= MostPrize + 1 ? marker - 1 : 0;
}

// The start time identifies the lock, so collecting now and recovering in Start later arrive at
// the same text for the same prize. With another format, prizes already paid would look unpaid.
std::string RCBonusWheel::PrizeTransaction(const RCTimer& timer)
{
    return "wheel " + std::to_string(timer.startDate.ticks());
}

void RCBonusWheel::RecordPrizePaid()
{
    // _lock is the timer OnSpin created; without it there is no prize to record.
    if (RCGameSettings* settings = RCGameSettings::instance.get(); settings && _lock)
        settings->RememberCredited(PrizeTransaction(*_lock));
}

void RCBonusWheel::Start()
{
    // A wheel that has already landed or is turning keeps its display.
    if (!_spinning && _landedIndex < 0)
        ShowLanded(-1);
    RCTimerManager* timers = RCTimerManager::instance.get();
    RCGameSettings* settings = RCGameSettings::instance.get();
    const auto lock = timers ? timers->GetWheelTimer() : nullptr;
    // A spin under way pays through its own alert, so the recovery below leaves it alone.
    if (!lock || !settings || _spinning)
        return;
    const Coins prize = LockedPrize(*lock);
    const std::string transaction = PrizeTransaction(*lock);
    if (prize <= 0 || settings->Credited(transaction))
        return;
    DConsole::Log("[RCBonusWheel] paying the wheel prize of " + std::to_string(prize) +
                  " that was not collected before the game closed");
    RCLobbyWheelAlert* prizeAlert = alert.get();
    if (RCBankCoinPanel* bank = prizeAlert ? prizeAlert->coinPanel.get() : nullptr) {
        // Recorded before the coins are added, in the same order as OnCollect.
        settings->RememberCredited(transaction);
        bank->Add(CoinSource::Wheel, prize, true);
    } else {
        settings->PayOnce(CoinSource::Wheel, transaction, prize);
    }
}

void RCBonusWheel::OnDestroy()
{
    // The wheel's clicks are a loop: they must not outlive the lobby.
    if (_spinning)
        if (RCSoundManager* sounds = Sounds())
            sounds->Stop("bicycle_wheel");
}

float RCBonusWheel::TurnAmount(std::int32_t turns, int index, float angle)
{
    // The angle of a wheel that has turned before holds all its earlier turns (-1774 after
    // one spin); taken whole, the next spin would barely move or even turn back.
    float a = std::fmod(angle, 360.0f);
    // fmod keeps the sign of the angle: -1774 leaves -334, which becomes 26.
    if (a < 0)
        a += 360.0f;
    // Adding a cancels the present angle, so the wheel stops at index * SegmentAngle apart from
    // whole turns. From -1774, with 5 turns and index 0, the amount is -1826, and the sum of -3600
    // is exactly ten turns.
    return -(static_cast<float>(turns) * 360.0f - static_cast<float>(index) * SegmentAngle + a);
}

void RCBonusWheel::Appear()
{
    if (RCBonusWheelAnimation* animation = _animation.get())
        animation->Appear();
    const int dayCount = day ? day->DayCount() : 0;
    int d = RCGameSettings::instance ? RCGameSettings::instance->RewardDay(dayCount) : 0;
    // A clock set before the install moment gives a negative day, and a factor of zero or less
    // would pay nothing: such a day counts as the first one.
    d = std::max(d, 0);
    // Day index 0 pays the plain prize and day index 2 three times as much.
    _multiplier = d + 1;
    if (RCBonusWheelDay* marks = day.get())
        marks->SetDay(d);
    // A new opening, a new turn: the last one's prize is no longer marked.
    if (!_spinning)
        ShowLanded(-1);
}

void RCBonusWheel::OnSpin()
{
    if (_spinning)
        return;
    RCTimerManager* timers = RCTimerManager::instance.get();
    if (!timers || timers->GetWheelTimer()) {
        DConsole::LogWarning("[RCBonusWheel] the wheel is locked; it does not turn");
        return;
    }
    const int index = engine::Random::Range(0, SegmentCount);
    // One index decides both the prize and the stopping angle, so Prizes must follow the order of
    // the segments in the picture.
    _index = index;
    ShowLanded(-1);
    _reward = Prizes[static_cast<std::size_t>(index)];
    // Fixed and locked now, before the player sees where the wheel stops.
    _lock = timers->CreateTimer(LockLength(_reward * _multiplier), RCTimerManager::WheelKey);
    // Without a new lock nothing would hold the prize, so the wheel stays still.
    if (!_lock) {
        DConsole::LogWarning("[RCBonusWheel] the wheel is locked; it does not turn");
        return;
    }
    const float angle = wheel ? wheel->localEulerAngles().z : 0.0f;
    Rotate(TurnAmount(rotate, index, angle), duration);
    engine::Log::Info("[RCBonusWheel] The wheel turns");
}

void RCBonusWheel::Rotate(float amount, float seconds)
{
    engine::RectTransform* picture = wheel.get();
    // Thrown before _spinning is set, so a missing picture does not leave the wheel marked as
    // turning.
    if (!picture)
        throw std::logic_error("RCBonusWheel: the wheel picture is not set");
    _spinning = true;
    if (RCSoundManager* sounds = Sounds())
        sounds->Play("bicycle_wheel");
    // The panel takes no presses while the wheel turns; Controls(true) gives them back when a
    // closed panel is opened again.
    if (RCBonusWheelAnimation* animation = _animation.get())
        if (engine::CanvasGroup* controls = animation->canvas.get())
            controls->interactable(false);
    engine::Ref<RCBonusWheel> self(this);
    // The target angle is not reduced to 360 degrees, so the tween runs through the whole turns as
    // well.
    engine::Tween::RotateZ(picture->gameObject(), picture->localEulerAngles().z + amount, seconds)
        .SetEase(engine::Ease::InOutSine)
        .SetOnComplete([self] {
            if (RCBonusWheel* w = self.get())
                w->Reward();
        });
}

void RCBonusWheel::Reward()
{
    _spinning = false;
    ShowLanded(_index);
    if (RCSoundManager* sounds = Sounds()) {
        sounds->Stop("bicycle_wheel");
        sounds->Play("spin_stop");
    }
    engine::Ref<RCBonusWheel> self(this);
    // The landed segment stands marked for half a second before the alert opens.
    engine::Tween::DelayedCall(gameObject(), 0.5f, [self] {
        RCBonusWheel* w = self.get();
        if (!w)
            return;
        if (RCLobbyWheelAlert* prize = w->alert.get())
            prize->Appear(w->_reward * w->_multiplier, nullptr);
    });
}

void RCBonusWheel::LockWheel()
{
    if (RCTimerManager* timers = RCTimerManager::instance.get())
        timers->CreateWheelTimer(WheelHours);
}

void RCBonusWheel::Disappear()
{
    LockWheel();
    if (RCBonusWheelAnimation* animation = _animation.get())
        animation->Disappear();
}
