/*
 * Runs an alert from its request to its close, as a chain of tween callbacks. Appear asks the
 * pop-up queue for a turn, Show then dims the screen and starts the ribbon, and the ribbon's end
 * calls ScaleActionCompleted, which slides the title and board in. Disappear fades the canvas and,
 * at the end, clears the state and tells the queue. The flags _waiting, _active and _closing say
 * where an alert stands, and _active stays true during the fade. The reward alert hooks into the
 * same chain to count its label up, and pays when collected.
 */
#include "SlotUI/RCAlert.h"

#include "SlotUI/RCBankCoinPanel.h"

#include "Bonus/RCUnpaidCoins.h"

#include "Console/DConsole.h"
#include "Game/RCSoundManager.h"
#include "Game/RCUtilities.h"

#include "sdk/share/NativeShare.h"

#include "uikit/BackStack.h"
#include "uikit/PopupQueue.h"

#if __has_include("Slots/RCGlowAnimation.h")
#include "Slots/RCGlowAnimation.h"
// Without that header the glow code is left out of the build and _glowScript stays empty.
#define SLOTUI_HAS_GLOW 1
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/ScreenCapture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Gives 0 for a transform that is not a RectTransform; HideBoards then has no offset to move the
// title or board by.
float HeightOf(engine::Transform* t)
{
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    return rect ? rect->rect().height : 0;
}

void PlaySound(const char* name)
{
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Play(name);
}

} // namespace

void RCAlert::Awake()
{
    _image = GetComponent<engine::Image>();
    if (engine::RectTransform* r = ribbon.get())
        _ribbonWidth = r->sizeDelta().x;
    if (engine::Transform* holder = title.get()) {
        if (engine::Transform* t = holder->Find("Title")) {
            _title = t->gameObject();
#if SLOTUI_HAS_GLOW
            _glowScript = t->gameObject()->GetComponent<RCGlowAnimation>();
#endif
            _titleShowPosition = t->localPosition();
        }
    }
    if (engine::Transform* holder = board.get(); holder && holder->childCount() > 0) {
        _board = holder->GetChild(0)->gameObject();
        _boardShowPosition = _board->transform()->localPosition();
    }
    // Init has to follow the measuring above: it sets the ribbon's width to 0 and moves the title
    // and board away, so values read after it would record the hidden layout as the shown one.
    Init();
    CanvasStatus(false);
}

void RCAlert::active(bool value)
{
    // This comes before the equality test because a waiting alert usually has _active false
    // already: active(false) would return there and the alert would keep its place in the queue.
    if (!value && _waiting) {
        _waiting = false;
        uikit::PopupQueue::Closed(this);
    }
    if (value == _active)
        return;
    _active = value;
    CanvasStatus(value);
    // An open alert must be answered: Escape (or B) stops at it, rather than leaving the screen
    // from under it.
    if (value)
        uikit::BackStack::Opened(this, {});
    else
        uikit::BackStack::Closed(this);
    // The queue hears last, when the flag, canvas and back stack are already settled, so a pop-up
    // that opens in response finds this one closed.
    if (!value)
        uikit::PopupQueue::Closed(this);
}

void RCAlert::CanvasStatus(bool on)
{
    if (engine::CanvasGroup* group = canvas.get()) {
        group->blocksRaycasts(on);
        group->interactable(on);
        group->alpha(on ? 1.0f : 0.0f);
    }
    // The inner group only has its input switched; visibility and the fade rest on the outer
    // group's alpha.
    if (engine::CanvasGroup* group = innerCanvas.get()) {
        group->blocksRaycasts(on);
        group->interactable(on);
    }
#if SLOTUI_HAS_GLOW
    if (RCGlowAnimation* glow = _glowScript.get())
        glow->enabled(on);
#endif
}

void RCAlert::Appear(Action completion)
{
    engine::Ref<RCAlert> self(this);
    // Set before the request, since the queue may run the callback at once: setting it afterwards
    // would leave an open alert marked as waiting.
    _waiting = true;
    uikit::PopupQueue::Request(this, [self, completion = std::move(completion)] {
        if (RCAlert* alert = self.get()) {
            alert->_waiting = false;
            alert->Show(completion);
        }
    });
}

void RCAlert::Show(Action completion)
{
    PlaySound("Win_0");
    OnShow();
    HideBoards();
    // An opening during the closing fade turns it around.
    engine::Tween::Cancel(_fadeId);
    _closing = false;
    // During a closing fade _active is still true, so active(true) would return early;
    // CanvasStatus restores the alpha and input that the fade took away.
    if (!_active)
        active(true);
    else
        CanvasStatus(true);
    AddPaticle();
    // The dimming starts from clear black at each opening and reaches 0.8 alpha in 0.4 s, just
    // before the ribbon is full at 0.5 s.
    if (engine::Image* image = _image.get()) {
        image->color(engine::Color(0, 0, 0, 0));
        engine::Tween::Alpha(image, 0.8f, 0.4f);
    }
    ScaleAction(std::move(completion));
}

// Runs 0.5 s after Show, and the slides take 1 s more, so the board stands still about 1.5 s after
// the opening began. The completion given to Appear runs right after this call, while the slides
// are still moving.
void RCAlert::ScaleActionCompleted()
{
    if (engine::GameObject* t = _title.get())
        MoveAction(t, _titleShowPosition, nullptr);
    // Logged for the window tests, which press the board's buttons once they stand still.
    engine::Ref<RCAlert> self(this);
    if (engine::GameObject* b = _board.get())
        MoveAction(b, _boardShowPosition, [self] {
            if (RCAlert* alert = self.get())
                engine::Log::Info("[RCAlert] " + alert->gameObject()->name() + " stands open");
        });
}

void RCAlert::Disappear(Action completion)
{
    // Never shown: it leaves the queue, and is closed as far as its caller is concerned.
    if (_waiting && !_active) {
        // With _active already false, this call only clears _waiting and leaves the queue; there
        // is no fade to wait for, so the completion runs at once.
        active(false);
        if (completion)
            completion();
        return;
    }
    DestroyPaticle();
    _closing = true;
    // Input goes at once, so nothing on the alert is pressed twice while it fades.
    if (engine::CanvasGroup* group = canvas.get())
        group->interactable(false);
    engine::Tween::Cancel(_fadeId);
    engine::Ref<RCAlert> self(this);
    // If the alert is destroyed during the fade, nothing here runs, the caller's completion
    // included.
    auto closed = [self, completion = std::move(completion)] {
        auto* alert = self.get();
        if (!alert)
            return;
        alert->_closing = false;
        // _active may already be false, for instance after a direct active(false) during the fade;
        // the queue is then told here without going through active again.
        if (alert->_active)
            alert->active(false);
        else
            uikit::PopupQueue::Closed(alert);
        // Last, so that a completion which opens the alert again starts from a closed one instead
        // of having its new state cleared.
        if (completion)
            completion();
    };
    // Both branches take 0.4 s and keep their id in _fadeId, so Show can cancel the pending close
    // with or without a canvas group.
    if (engine::CanvasGroup* group = canvas.get())
        _fadeId = engine::Tween::Alpha(group, 0.0f, 0.4f).SetOnComplete(closed).id();
    else
        _fadeId = engine::Tween::DelayedCall(gameObject(), 0.4f, closed).id();
}

void RCAlert::Init()
{
    if (engine::RectTransform* r = ribbon.get())
        r->sizeDelta({0, r->sizeDelta().y});
    HideBoards();
}

void RCAlert::OnCollect()
{
    Disappear(nullptr);
}

void RCAlert::OnShare()
{
    // The share sheet says on screen how it went; the alert itself is left as it is.
    sdk::share::NativeShare::Share({.screenshot = engine::ScreenCapture::CaptureScreenshotAsTexture(),
                                    .title = ShareTitle,
                                    .text = ShareText});
}

// Parks each piece one holder height from its resting place, the title at lower y and the board at
// higher y. With a resting y of 0 and holders 120 and 400 high, the title goes to -120 and the
// board to 400. Tweens are cancelled first, because a slide still running would carry the piece
// back into view.
void RCAlert::HideBoards()
{
    if (engine::GameObject* t = _title.get()) {
        engine::Tween::Cancel(t);
        t->transform()->localPosition({_titleShowPosition.x, _titleShowPosition.y - HeightOf(title.get()), 0});
    }
    if (engine::GameObject* b = _board.get()) {
        engine::Tween::Cancel(b);
        b->transform()->localPosition({_boardShowPosition.x, _boardShowPosition.y + HeightOf(board.get()), 0});
    }
}

void RCAlert::ScaleAction(Action completion)
{
    engine::Ref<RCAlert> self(this);
    auto grown = [self, completion = std::move(completion)] {
        auto* alert = self.get();
        if (!alert)
            return;
        alert->ScaleActionCompleted();
        if (completion)
            completion();
    };
    if (engine::RectTransform* r = ribbon.get()) {
        engine::Tween::Cancel(r->gameObject());
        r->sizeDelta({0, r->sizeDelta().y});
        engine::Tween::Size(r, {_ribbonWidth, r->sizeDelta().y}, 0.5f).SetOnComplete(grown);
    } else {
        // Without a ribbon the same 0.5 s passes, so the title, board and completion keep their
        // timing.
        engine::Tween::DelayedCall(gameObject(), 0.5f, grown);
    }
}

void RCAlert::MoveAction(engine::GameObject* object, engine::Vector3 position, Action completion)
{
    auto move = engine::Tween::MoveLocal(object, position, 1.0f).SetEase(engine::Ease::OutCubic);
    if (completion)
        move.SetOnComplete(std::move(completion));
}

void RCAlert::AddPaticle()
{
    if (!fireworks)
        return;
    // Removes the fireworks of an earlier opening, so reopening during a fade does not stack a
    // second set.
    DestroyPaticle();
    _particle = fireworks.Instantiate(transform());
}

void RCAlert::DestroyPaticle()
{
    if (engine::GameObject* p = _particle.get())
        engine::Object::Destroy(p);
    _particle.reset();
}

// The reward alert.

void RCAlertRewardAnim::AppearWithReward(Coins reward, Action completion)
{
    // The reward is set before Appear because EnableShareButton, called from there, reads it to
    // decide whether the double button shows. Clearing _doubled keeps an earlier opening's video
    // out of this payment.
    _reward = reward;
    _doubled = 0;
    Appear(std::move(completion));
}

void RCAlertRewardAnim::Appear(Action completion)
{
    // This reset happens at the request, even if the alert then waits in the queue; the label
    // counts up only after the ribbon has grown.
    EnableShareButton(false);
    if (engine::Text* label = rewardLabel.get()) {
        engine::Tween::Cancel(_labelId);
        label->text("");
    }
    RCAlert::Appear(std::move(completion));
}

void RCAlertRewardAnim::ScaleActionCompleted()
{
    RCAlert::ScaleActionCompleted();
    AnimateRewardCoins(0, _reward);
}

void RCAlertRewardAnim::AnimateRewardCoins(Coins from, Coins to)
{
    if (engine::Text* label = rewardLabel.get()) {
        engine::Tween::Cancel(_labelId);
        // The count runs in floats, which hold every whole number only up to 16,777,216. The
        // completion therefore writes the final text from the original amount, so a large reward
        // does not end on a rounded figure.
        _labelId = RCUtilities::LabelAction(label, static_cast<float>(from), static_cast<float>(to), 1.0f, true, false)
                       .SetOnComplete([target = engine::Ref<engine::Text>(label), to] {
                           if (engine::Text* l = target.get())
                               l->text(RCUtilities::LabelText(static_cast<double>(to), true, false));
                       })
                       .id();
    }
}

void RCAlertRewardAnim::AddCoins()
{
    RCBankCoinPanel* panel = coinPanel.get();
    if (!panel || _reward <= 0)
        return;
    // _reward is the total including the doubled part, so it is split by source. A reward of 500
    // doubled by a video has _reward 1000 and _doubled 500: 500 is added under source and 500
    // under VideoDouble.
    panel->Add(source, _reward - _doubled, true);
    panel->Add(CoinSource::VideoDouble, _doubled, true);
}

void RCAlertRewardAnim::CreditUnpaidReward(const char* who)
{
    CreditUnpaidCoins(coinPanel.get(), source, _reward - _doubled, who);
    CreditUnpaidCoins(coinPanel.get(), CoinSource::VideoDouble, _doubled, who);
}

void RCAlertRewardAnim::OnCollect()
{
    // Once per opening: a second press while the alert fades would pay again.
    if (!_active || _closing)
        return;
    // AddCoins runs before Disappear sets _closing; from then on the check above turns further
    // presses away, and after the fade _active being false does the same.
    AddCoins();
    Disappear(nullptr);
}

void RCAlertRewardAnim::OnDouble()
{
    if (_reward <= 0)
        return;
    if (!showRewardedVideo) {
        DConsole::Log("[RCAlertRewardAnim] rewarded videos are not available yet");
        return;
    }
    if (_videoPending)
        return;
    _videoPending = true;
    engine::Ref<RCAlertRewardAnim> self(this);
    showRewardedVideo([self](bool completed) {
        auto* alert = self.get();
        // Cleared before the checks below, so a video that was not watched to the end can be asked
        // for again.
        if (alert)
            alert->_videoPending = false;
        // A video that ends after the reward was collected doubles nothing.
        if (!completed || !alert || !alert->_active || alert->_closing)
            return;
        // The order matters, as all three lines read the undoubled reward. From 500, the label
        // counts 500 to 1000, _doubled becomes 500, and only then does _reward become 1000.
        alert->AnimateRewardCoins(alert->_reward, alert->_reward * 2);
        alert->_doubled += alert->_reward;
        alert->_reward *= 2;
        alert->EnableShareButton(true);
    });
}

void RCAlertRewardAnim::EnableShareButton(bool value)
{
    // Under the board holder, or under the sliding board itself.
    auto find = [this](const char* path) -> engine::Transform* {
        if (engine::Transform* holder = board.get())
            if (engine::Transform* t = holder->Find(path))
                return t;
        if (engine::GameObject* b = _board.get())
            return b->transform()->Find(path);
        return nullptr;
    };
    engine::Transform* share = find("Layout/Share");
    engine::Transform* twice = find("Layout/Double");
    // The buttons are swapped as a pair; if either is missing, the other keeps the state it had.
    if (!share || !twice)
        return;
    share->gameObject()->SetActive(value);
    // A prize of no coins has nothing to double.
    twice->gameObject()->SetActive(!value && _reward > 0);
}
