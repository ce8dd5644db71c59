/*
 * Runs the bonus as a loop: Appear loads the counters, RotationStart spends a mill spin and turns
 * the wheel, and the wheel's event brings the landed segments to RotationEnded, which adds them to
 * the totals and lets IsGameOver decide whether to go on. The setters write a total together with
 * its label. A new turn is refused through _running while the wheel moves and through the spin
 * count after the last one. Callbacks that fire later hold a Ref to the panel and check it, since
 * the panel may be gone by then.
 */
#include "Bonus/RCLFBonusGame.h"

#include "Bonus/RCLFBGMill.h"
#include "Bonus/RCLFBGReward.h"
#include "Bonus/RCLFBSWinAlert.h"
#include "Bonus/RCUnpaidCoins.h"

#include "Console/DConsole.h"
#include "SlotUI/RCBankCoinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool value)
{
    if (engine::GameObject* o = object.get())
        o->SetActive(value);
}

void Write(const engine::Ref<engine::Text>& label, std::string text)
{
    if (engine::Text* l = label.get())
        l->text(std::move(text));
}

} // namespace

void RCLFBonusGame::Awake()
{
    _canvas = GetComponent<engine::CanvasGroup>();
    // Hidden until a bonus starts.
    if (engine::CanvasGroup* group = _canvas.get()) {
        group->alpha(0);
        group->blocksRaycasts(false);
        group->interactable(false);
    }
}

void RCLFBonusGame::OnEnable()
{
    if (RCLFBGMill* wheel = mill.get()) {
        engine::Ref<RCLFBonusGame> self(this);
        // Subscribing with `this` as the owner lets OnDisable remove the handler, so that enabling
        // the panel again does not add a second one that would pay each turn twice.
        wheel->RotatetionEnded.Subscribe(this, [self](const std::vector<RCLFBGReward*>& rewards) {
            if (RCLFBonusGame* game = self.get())
                game->RotationEnded(rewards);
        });
    }
}

void RCLFBonusGame::OnDisable()
{
    if (RCLFBGMill* wheel = mill.get())
        wheel->RotatetionEnded.Unsubscribe(this);
}

void RCLFBonusGame::OnDestroy()
{
    // Once the win alert is open, it pays the coins.
    RCLFBSWinAlert* winAlert = alert.get();
    // _active stays true through the 0.4 second fade-out while the alert is already opening, so
    // the alert's own state is tested as well; without that the same coins could be paid twice.
    // Before then, during the turns and the one-second pause, paying them falls to the panel.
    if (_active && _coins > 0 && !(winAlert && (winAlert->active() || winAlert->waiting())))
        CreditUnpaidCoins(winAlert ? winAlert->coinPanel.get() : nullptr, CoinSource::BonusCoins, _coins, "RCLFBonusGame");
}

void RCLFBonusGame::coins(std::int32_t value)
{
    _coins = value;
    Write(coinLabel, std::to_string(value));
    Show(coinEnable, value > 0);
}

void RCLFBonusGame::multiplier(std::int32_t value)
{
    _multiplier = value;
    Write(multiplierLabel, "X" + std::to_string(value));
    Show(multilierEnable, value > 0);
}

void RCLFBonusGame::freeSpins(std::int32_t value)
{
    _freeSpins = value;
    Write(freeSpinsLabel, std::to_string(value));
    Show(freeSpinsEnable, value > 0);
}

void RCLFBonusGame::millSpins(std::int32_t value)
{
    if (value == _millSpins)
        return;
    _millSpins = value;
    Write(millSpinLabel, "Mill \nSpins: " + std::to_string(value));
}

void RCLFBonusGame::millArrows(std::int32_t value)
{
    // The value counts the arrows beyond arrow 0, so the label adds one, while the wheel takes it
    // as the index of its last shown arrow: 5 is cut to 3, the label reads 4 and arrows 0 to 3 are
    // out.
    _millArrows = std::min(value, MaxMillArrows);
    Write(millArrowsLabel, "Mill \nArrows: " + std::to_string(_millArrows + 1));
    if (RCLFBGMill* wheel = mill.get())
        wheel->millCount(std::max(_millArrows, 0));
}

void RCLFBonusGame::expandWild(bool value)
{
    _expandWild = value;
    Show(expandWildObject, value);
}

void RCLFBonusGame::active(bool value)
{
    if (value == _active)
        return;
    _active = value;
    if (engine::CanvasGroup* group = _canvas.get()) {
        group->blocksRaycasts(value);
        group->interactable(value);
    }
}

void RCLFBonusGame::Appear(RCLFBonusGameSettings settings)
{
    // Straight to the field: the display keeps what it showed (hidden after a Reset).
    _multiplier = 1;
    millSpins(settings.spins);
    millArrows(settings.arrows);
    freeSpins(settings.freeSpins);
    if (!_active)
        active(true);
    // A fade-out still running would hide the new bonus at its end.
    engine::Tween::Cancel(_fadeId);
    if (engine::CanvasGroup* group = _canvas.get())
        _fadeId = engine::Tween::Alpha(group, 1.0f, FadeSeconds).id();
}

void RCLFBonusGame::Disappear(std::function<void()> completion)
{
    engine::Tween::Cancel(_fadeId);
    engine::Ref<RCLFBonusGame> self(this);
    auto closed = [self, completion = std::move(completion)] {
        RCLFBonusGame* game = self.get();
        if (!game)
            return;
        game->active(false);
        if (completion)
            completion();
    };
    // Without a canvas group a plain delay of the same length stands in, so the panel still goes
    // inactive and the completion still runs.
    if (engine::CanvasGroup* group = _canvas.get())
        _fadeId = engine::Tween::Alpha(group, 0.0f, FadeSeconds).SetOnComplete(std::move(closed)).id();
    else
        _fadeId = engine::Tween::DelayedCall(gameObject(), FadeSeconds, std::move(closed)).id();
}

void RCLFBonusGame::RotationStart()
{
    if (_running || _millSpins < 1)
        return;
    // Checked before anything changes, so a missing mill throws with the spin count intact and
    // _running still false.
    RCLFBGMill* wheel = mill.get();
    if (!wheel)
        throw std::logic_error("RCLFBonusGame: the bonus panel has no mill");
    _running = true;
    millSpins(_millSpins - 1);
    wheel->Roate();
}

void RCLFBonusGame::RotationEnded(const std::vector<RCLFBGReward*>& rewards)
{
    // What the turn paid, for QA and the window tests (written in debug mode only).
    std::string paid;
    for (const RCLFBGReward* reward : rewards)
        paid += (paid.empty() ? "" : ", ") + std::string(RewardTypeName(reward->type));
    DConsole::Log("[RCLFBonusGame] The mill stopped and pays " + (paid.empty() ? std::string("nothing") : paid));
    // The rewards go in before the game-over test: if the last spin lands on MillSpins_1, the
    // count goes from 0 back to 1 and the bonus continues.
    for (const RCLFBGReward* reward : rewards)
        RewardForType(reward->type);
    _running = false;
    IsGameOver();
}

void RCLFBonusGame::RewardForType(RCLFBGRewardTypes type)
{
    switch (type) {
    case RCLFBGRewardTypes::Coins_500: coins(_coins + 500); break;
    case RCLFBGRewardTypes::Coins_1000: coins(_coins + 1000); break;
    case RCLFBGRewardTypes::Coins_2000: coins(_coins + 2000); break;
    case RCLFBGRewardTypes::Coins_3000: coins(_coins + 3000); break;
    case RCLFBGRewardTypes::FreeSpins_2: freeSpins(_freeSpins + 2); break;
    case RCLFBGRewardTypes::FreeSpins_5: freeSpins(_freeSpins + 5); break;
    case RCLFBGRewardTypes::FreeSpins_10: freeSpins(_freeSpins + 10); break;
    // Multipliers add up rather than multiply: from the starting 1, Multiplier_2 and then
    // Multiplier_1 give 3 and 4, shown as X3 and X4.
    case RCLFBGRewardTypes::Multiplier_1: multiplier(_multiplier + 1); break;
    case RCLFBGRewardTypes::Multiplier_2: multiplier(_multiplier + 2); break;
    case RCLFBGRewardTypes::MillSpins_1: millSpins(_millSpins + 1); break;
    case RCLFBGRewardTypes::MillArrow_1: millArrows(_millArrows + 1); break;
    case RCLFBGRewardTypes::ExpandWild:
        expandWild(true);
        break;
    }
}

void RCLFBonusGame::IsGameOver()
{
    if (_millSpins > 0)
        return;
    engine::Ref<RCLFBonusGame> self(this);
    engine::Tween::DelayedCall(gameObject(), GameOverDelay, [self] {
        RCLFBonusGame* game = self.get();
        if (!game)
            return;
        RCLFBSWinAlert* winAlert = game->alert.get();
        if (!winAlert)
            throw std::logic_error("RCLFBonusGame: the bonus panel has no win alert");
        // Disappear leaves the totals alone, so the alert can still read them from the panel while
        // it fades.
        game->Disappear(nullptr);
        winAlert->Appear(nullptr);
    });
}

void RCLFBonusGame::AnimateTutorial(bool value)
{
    engine::GameObject* hint = tutorial.get();
    if (!hint)
        return;
    engine::Tween::Cancel(hint);
    if (!value)
        return;
    // A pulse cancelled midway leaves the hint at an in-between size; starting again from one
    // keeps the swing between 1 and 1.1 however often this is called.
    hint->transform()->localScale(engine::Vector3::one());
    engine::Tween::Scale(hint, {1.1f, 1.1f, 1.1f}, 1.0f).SetLoopPingPong(-1);
}
