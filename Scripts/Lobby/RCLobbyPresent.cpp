/*
 * Runs the lobby gift as a cycle between two states, driven by the present timer. While active, a
 * box waits; tapping it ends in OnPresent, which asks RCTimerManager for a new timer. The created
 * event comes back through OnTimerCreated, and the fall from active to inactive is what pays the
 * coins. TimerTick draws the countdown, and TimerStop removes the timer and makes the present
 * active again. The box itself pays nothing: the two halves meet through the timer manager.
 */
#include "Lobby/RCLobbyPresent.h"

#include "SlotUI/RCBankCoinPanel.h"

#include "Game/RCTimer.h"
#include "Game/RCTimerManager.h"
#include "Game/RCUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <cmath>

// --- the present -----------------------------------------------------------------------------

void RCLobbyPresent::OnEnable()
{
    if (RCTimerManager* timers = RCTimerManager::instance.get())
        timers->TimerCreatedEvent.Subscribe(this, [this](RCTimer&, const std::string& key) { OnTimerCreated(key); });
    // Disabled during its countdown, it stopped listening to the timer: it listens again, so
    // the countdown still ends in a new box.
    if (_started)
        FollowTimer();
}

void RCLobbyPresent::Start()
{
    _started = true;
    if (engine::Text* paid = paidLabel.get()) {
        // The resting place is read once, before a payment has moved the label; ShowPaid returns
        // to it, so repeated payments do not climb.
        _paidFrom = paid->transform()->localPosition();
        paid->gameObject()->SetActive(false);
    }
    if (engine::GameObject* ready = readyLabel.get())
        ready->SetActive(_active);
    FollowTimer();
}

void RCLobbyPresent::FollowTimer()
{
    RCTimerManager* timers = RCTimerManager::instance.get();
    // A successful subscription means a countdown is running, so no box. At Start _active is still
    // false: with a running timer active(false) changes nothing, so entering the lobby in
    // mid-countdown pays nothing.
    active(timers ? !timers->SubsricbeToPresentTimer(this) : false);
}

void RCLobbyPresent::OnDisable()
{
    if (RCTimerManager* timers = RCTimerManager::instance.get()) {
        timers->UnsubsricbeFromPresentTimer(this);
        timers->TimerCreatedEvent.UnsubscribeAll(this);
    }
}

void RCLobbyPresent::OnTimerCreated(const std::string& key)
{
    if (key != RCTimerManager::PresentKey)
        return;
    if (RCTimerManager* timers = RCTimerManager::instance.get())
        active(!timers->SubsricbeToPresentTimer(this));
}

void RCLobbyPresent::active(bool value)
{
    // Only a change counts: a repeated false can not pay twice, and a repeated true can not add a
    // second box.
    if (value == _active)
        return;
    _active = value;
    if (engine::GameObject* ready = readyLabel.get())
        ready->SetActive(value);
    if (value) {
        CreatePresent();
        return;
    }
    if (RCBankCoinPanel* bank = coinPanel.get()) {
        // AddParticle's result goes into AddWithAnimation, so the particle is launched first.
        // Without a coin panel neither coins nor label appear.
        const float flight = bank->AddParticle(engine::RectTransform::Of(gameObject()));
        bank->AddWithAnimation(CoinSource::Present, reward, flight);
        ShowPaid(reward);
    }
}

void RCLobbyPresent::ShowPaid(Coins amount)
{
    engine::Text* paid = paidLabel.get();
    if (!paid)
        return;
    engine::GameObject* label = paid->gameObject();
    // A payment may come while the last label is still moving; left running, the earlier fade
    // would hide the label again at its end.
    engine::Tween::Cancel(_paidMoveId);
    engine::Tween::Cancel(_paidFadeId);
    label->SetActive(true);
    paid->text("+" + RCUtilities::FormatNumber(static_cast<double>(amount)));
    engine::Color c = paid->color();
    c.a = 1;
    paid->color(c);
    label->transform()->localPosition(_paidFrom);
    _paidMoveId = engine::Tween::MoveLocalY(label, _paidFrom.y + 120, 1.6f).SetEase(engine::Ease::OutSine).id();
    engine::Ref<engine::GameObject> self(label);
    // The fade waits 1.0 s and lasts 0.6 s, so it ends together with the 1.6 s rise.
    _paidFadeId = engine::Tween::Alpha(paid, 0.0f, 0.6f).SetDelay(1.0f).SetOnComplete([self] {
        if (engine::GameObject* l = self.get())
            l->SetActive(false);
    }).id();
}

void RCLobbyPresent::Open()
{
    if (!_active)
        return;
    for (int i = 0; i < transform()->childCount(); ++i)
        if (auto* box = transform()->GetChild(i)->gameObject()->GetComponent<RCLobbyPresentBox>()) {
            box->OnPresent();
            return;
        }
}

void RCLobbyPresent::CreatePresent()
{
    if (!present)
        return;
    engine::GameObject* box = present.Instantiate(transform());
    // The box's Start takes this position as its landing point, so it has to be set before that
    // runs.
    box->transform()->position(transform()->position());
    box->transform()->eulerAngles(engine::Vector3::zero());
}

void RCLobbyPresent::TimerTick(RCTimer& timer, double seconds)
{
    if (engine::Text* label = timerLabel.get())
        label->text(RCUtilities::TimeFormat(static_cast<float>(seconds), timeProperty));
    if (engine::Image* fill = bar.get())
        fill->fillAmount(timer.percent);
}

void RCLobbyPresent::TimerStop(RCTimer& timer, double)
{
    if (RCTimerManager* timers = RCTimerManager::instance.get())
        timers->DestroyTimer(&timer);
    if (engine::Image* fill = bar.get())
        fill->fillAmount(0);
    if (engine::Text* label = timerLabel.get())
        label->text("");
    active(true);
}

// --- the gift box ----------------------------------------------------------------------------

namespace {

// The box's jumps are measured in its own heights: positions here are screen pixels, and a
// hop should look the same on any screen.
float Unit(engine::GameObject* box)
{
    auto* rect = engine::RectTransform::Of(box);
    if (!rect)
        return 1;
    const auto corners = rect->GetWorldCorners();
    const float height = std::abs(corners[1].y - corners[0].y);
    // The first two corners give the height as drawn. If they coincide, as for a box scaled to
    // zero, the rect's own height stands in.
    return height > 0 ? height : rect->rect().height;
}

} // namespace

void RCLobbyPresentBox::Awake() { transform()->localScale(engine::Vector3::zero()); }

void RCLobbyPresentBox::Start()
{
    engine::GameObject* box = gameObject();
    // Measured at full size: the box is still scaled to nothing here.
    transform()->localScale(engine::Vector3::one());
    const float unit = Unit(box);
    transform()->localScale(engine::Vector3::zero());

    const engine::Vector3 p = transform()->position();
    // With a unit of 100 and p at (500, 300) the box starts at (300, 350). JumpTo measures from
    // the current position, so this move comes first; halfway along, x is 400 and y is 350 - 25 +
    // 100 = 425.
    transform()->position(p + engine::Vector3(-2, 0.5f, 0) * unit);
    JumpTo(box, p, 1 * unit, 1, 1.0f).SetEase(engine::Ease::OutSine);
    engine::Ref<engine::GameObject> self(box);
    engine::Tween::Scale(box, engine::Vector3::one(), 1.0f).SetEase(engine::Ease::OutSine).SetOnComplete([self] {
        if (engine::GameObject* b = self.get())
            engine::Tween::Scale(b, engine::Vector3::one() * 0.8f, 1.0f)
                .SetEase(engine::Ease::InSine)
                .SetLoopPingPong(-1)
                .SetFrameRate(RCUtilities::AmbientPulseRate);
    });
}

void RCLobbyPresentBox::OnPresent()
{
    // One tap per box: a second one while it fades would ask for a second countdown.
    if (_opened)
        return;
    _opened = true;
    if (auto* button = GetComponent<engine::Button>())
        button->interactable(false);
    if (RCTimerManager* timers = RCTimerManager::instance.get())
        timers->CreatePresentTimer(30);
    Disappear(nullptr);
}

void RCLobbyPresentBox::Disappear(std::function<void()> callback)
{
    engine::GameObject* box = gameObject();
    // Stops the jump and the endless pulse. It must come before the calls below, since the delayed
    // one is bound to the same object.
    engine::Tween::Cancel(box);
    engine::Ref<engine::GameObject> self(box);
    // Gone once faded, so boxes do not pile up under the present.
    auto gone = [self] {
        if (engine::GameObject* b = self.get())
            engine::Object::Destroy(b);
    };
    if (auto* group = GetComponent<engine::CanvasGroup>())
        engine::Tween::Alpha(group, 0.0f, 0.2f).SetOnComplete(gone);
    else
        engine::Tween::DelayedCall(box, 0.2f, gone);
    if (callback)
        callback();
}

engine::Tween RCLobbyPresentBox::JumpTo(engine::GameObject* object, engine::Vector3 target, float height, int jumps,
                                        float duration)
{
    return JumpBy(object, target - object->transform()->position(), height, jumps, duration);
}

engine::Tween RCLobbyPresentBox::JumpBy(engine::GameObject* object, engine::Vector3 delta, float height, int jumps,
                                        float duration)
{
    const engine::Vector3 start = object->transform()->position();
    engine::Ref<engine::GameObject> target(object);
    return engine::Tween::Value(object, 0.0f, 1.0f, duration).SetOnUpdate([=](float t) {
        engine::GameObject* o = target.get();
        if (!o)
            return;
        // The fraction of the current hop. With 2 jumps, t = 0.75 gives f = 0.5 and an arc of 4 *
        // height * 0.25, the full height; at t = 1 f is 0, so the object lands on the target. z
        // keeps its starting value.
        const float f = std::fmod(static_cast<float>(jumps) * t, 1.0f);
        o->transform()->position(
            {start.x + delta.x * t, start.y + delta.y * t + 4 * height * f * (1 - f), start.z});
    });
}
