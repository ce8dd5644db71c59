/*
 * Sorts a win by its size in total bets and greets it with a banner or a full-screen moment. The
 * moment runs Open, then AtTotal, then Close; taps, keys and timers push it along the same path,
 * and _showing and _atTotal make a repeated push harmless. Celebrate hands the caller a function
 * that either runs the next step or parks it in _next for Close to run.
 */
#include "SlotUI/RCWinCelebration.h"

#include "Game/RCSoundManager.h"
#include "Game/RCUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/media/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <string>

// Tiers are tested from the highest down, so the first match wins: 250 on a total bet of 10 is 25
// bets, which misses 50 and gives Mega. A win of zero, below zero or NaN is None; with no bet to
// divide by, a win stays Ordinary.
RCWinCelebration::Tier RCWinCelebration::TierFor(float win, float totalBet)
{
    if (!(win > 0))
        return Tier::None;
    if (totalBet > 0) {
        const float bets = win / totalBet;
        if (bets >= TierBets[2])
            return Tier::Epic;
        if (bets >= TierBets[1])
            return Tier::Mega;
        if (bets >= TierBets[0])
            return Tier::Big;
    }
    return Tier::Ordinary;
}

const char* RCWinCelebration::TitleOf(Tier tier)
{
    switch (tier) {
    case Tier::Big: return "BIG WIN!";
    case Tier::Mega: return "MEGA WIN!";
    case Tier::Epic: return "EPIC WIN!";
    default: return "";
    }
}

const char* RCWinCelebration::SoundOf(Tier tier)
{
    switch (tier) {
    case Tier::Big: return "big_win";
    case Tier::Mega: return "mega_win";
    case Tier::Epic: return "epic_win";
    default: return "";
    }
}

void RCWinCelebration::Awake()
{
    ScreenVisible(false);
    if (engine::GameObject* b = banner.get())
        b->SetActive(false);
}

// Showing turns on input only; the alpha is left to the fade in Open. Hiding also clears the alpha
// at once.
void RCWinCelebration::ScreenVisible(bool on)
{
    if (engine::CanvasGroup* group = screen.get()) {
        group->blocksRaycasts(on);
        group->interactable(on);
        if (!on)
            group->alpha(0);
    }
}

// The caller must run the returned function, since that is what runs or parks `next`.
std::function<void()> RCWinCelebration::Celebrate(float win, float totalBet, std::function<void()> next)
{
    const Tier tier = TierFor(win, totalBet);
    if (tier == Tier::None)
        return next;
    if (tier == Tier::Ordinary) {
        ShowBanner(win);
        return next;
    }
    Open(tier, win);
    if (!next)
        return nullptr;
    engine::Ref<RCWinCelebration> self(this);
    return [self, next] {
        // Decided when the function is run, not when it is made: if the moment has closed by then,
        // or the object is gone, `next` runs straight away.
        RCWinCelebration* moment = self.get();
        if (moment && moment->_showing)
            moment->_next = next;
        else
            next();
    };
}

void RCWinCelebration::ShowBanner(float win)
{
    engine::GameObject* b = banner.get();
    if (!b)
        return;
    if (engine::Text* label = bannerAmount.get())
        label->text("WIN  " + RCUtilities::LabelText(win, false, false));
    // An earlier banner's tweens and its hide timer must both go, or the old timer would shrink
    // the new banner too soon.
    engine::Tween::Cancel(b);
    engine::Tween::Cancel(_bannerId);
    b->SetActive(true);
    b->transform()->localScale({0.6f, 0.6f, 1});
    engine::Tween::Scale(b, engine::Vector3::one(), 0.25f).SetEase(engine::Ease::OutBack);
    engine::Ref<engine::GameObject> ref(b);
    _bannerId = engine::Tween::DelayedCall(gameObject(), bannerSeconds, [ref] {
                    if (engine::GameObject* shown = ref.get())
                        engine::Tween::Scale(shown, {0.01f, 0.01f, 1}, 0.2f).SetEase(engine::Ease::InBack).SetOnComplete([ref] {
                            if (engine::GameObject* gone = ref.get())
                                gone->SetActive(false);
                        });
                }).id();
}

void RCWinCelebration::Open(Tier tier, float win)
{
    // A moment still open for an earlier win closes first, letting what waited on it go.
    if (_showing)
        Close();
    _tier = tier;
    _win = win;
    _showing = true;
    _atTotal = false;
    if (engine::GameObject* b = banner.get())
        b->SetActive(false);
    ScreenVisible(true);
    if (engine::CanvasGroup* group = screen.get()) {
        engine::Tween::Cancel(_fadeId);
        group->alpha(0);
        _fadeId = engine::Tween::Alpha(group, 1.0f, 0.25f).id();
    }
    if (engine::Text* label = title.get()) {
        label->text(TitleOf(tier));
        engine::GameObject* words = label->gameObject();
        engine::Tween::Cancel(words);
        words->transform()->localScale({0.3f, 0.3f, 1});
        engine::Tween::Scale(words, engine::Vector3::one(), 0.5f).SetEase(engine::Ease::OutBack);
    }
    if (engine::Text* label = hint.get())
        label->text("Tap to skip");
    // Big is the first full-screen tier, so it maps to 0, Mega to 1 and Epic to 2 in countSeconds.
    const std::size_t index = static_cast<std::size_t>(tier) - static_cast<std::size_t>(Tier::Big);
    if (engine::Text* label = amount.get()) {
        label->text("0");
        engine::Ref<RCWinCelebration> self(this);
        _countId = RCUtilities::LabelAction(label, 0, win, countSeconds[index], false, false)
                       .SetEase(engine::Ease::OutQuad)
                       .SetOnComplete([self] {
                           if (RCWinCelebration* moment = self.get())
                               moment->AtTotal();
                       })
                       .id();
    } else {
        // With no label to count on, the moment starts at its total, so the hold timer still
        // closes it.
        AtTotal();
    }
    if (coinShower && !_shower.get())
        if (engine::CanvasGroup* group = screen.get())
            if ((_shower = coinShower.Instantiate(group->transform())))
                _shower->transform()->SetSiblingIndex(0); // behind the words
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Play(SoundOf(tier));
    engine::Log::Info(std::string("[RCWinCelebration] ") + TitleOf(tier) + " " + RCUtilities::LabelText(win, false, false)
                  + " counts up");
}

// Reached from the end of the count, a tap or a missing label; the guard lets it act once per
// opening.
void RCWinCelebration::AtTotal()
{
    if (!_showing || _atTotal)
        return;
    _atTotal = true;
    engine::Tween::Cancel(_countId);
    if (engine::Text* label = amount.get()) {
        engine::Tween::Cancel(label->gameObject());
        // A skipped count stops at some partial figure, so the full amount is written here.
        label->text(RCUtilities::LabelText(_win, false, false));
    }
    if (engine::Text* label = hint.get())
        label->text("Tap to continue");
    engine::Ref<RCWinCelebration> self(this);
    engine::Tween::Cancel(_holdId);
    _holdId = engine::Tween::DelayedCall(gameObject(), holdSeconds, [self] {
                  if (RCWinCelebration* moment = self.get())
                      moment->Close();
              }).id();
}

void RCWinCelebration::OnTap()
{
    if (!_showing)
        return;
    if (!_atTotal) {
        AtTotal();
        engine::Log::Info("[RCWinCelebration] A tap skipped to the total");
    } else {
        Close();
    }
}

// May be called at any time; when nothing is open it does nothing.
void RCWinCelebration::Close()
{
    if (!_showing)
        return;
    // Cleared before `next` runs, so that step can open a new moment without finding this one
    // still open.
    _showing = false;
    engine::Tween::Cancel(_countId);
    engine::Tween::Cancel(_holdId);
    if (engine::GameObject* shower = _shower.get())
        if (auto* system = shower->GetComponent<engine::ParticleSystem>())
            system->Stop();
    _shower.reset();
    // Input goes at once; the picture fades.
    if (engine::CanvasGroup* group = screen.get()) {
        group->blocksRaycasts(false);
        group->interactable(false);
        engine::Tween::Cancel(_fadeId);
        _fadeId = engine::Tween::Alpha(group, 0.0f, 0.3f).id();
    }
    _tier = Tier::None;
    engine::Log::Info("[RCWinCelebration] Closed");
    // Taken out of the member before the call, so anything parked while `next` runs is kept. A
    // moved-from std::function has no specified content, hence the explicit null.
    if (auto next = std::move(_next)) {
        _next = nullptr;
        next();
    }
}

void RCWinCelebration::Update()
{
    using engine::Input;
    using engine::KeyCode;
    // Both keys going down in one frame count as a single tap.
    if (_showing
        && (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Escape)))
        OnTap();
}

// Cancels the count, the hold, the fade and the banner timer by id, so they do not outlast the
// object.
void RCWinCelebration::OnDestroy()
{
    engine::Tween::Cancel(_countId);
    engine::Tween::Cancel(_holdId);
    engine::Tween::Cancel(_fadeId);
    engine::Tween::Cancel(_bannerId);
}
