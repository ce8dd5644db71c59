/*
 * Runs one round of grave picking, from the slide in to the win alert. Appear must come first: it
 * resets the totals and marks the round as being played. Each grave's event then adds to the
 * totals and lowers the pick count, and the count reaching zero shuts input and, after a delay,
 * leads to the alert and the slide out. The alert reads the totals from its bonus panel as it
 * opens, so they must stay unchanged until then.
 */
#include "Bonus/RCZLBonusGame.h"

#include "Bonus/RCUnpaidCoins.h"
#include "Bonus/RCZLBGGrave.h"
#include "Bonus/RCZLBGWinAlert.h"
#include "Console/DConsole.h"
#include "SlotUI/RCBankCoinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

void RCZLBonusGame::Awake()
{
    _canvas = GetComponent<engine::CanvasGroup>();
    // Read before any slide moves the strip: Move works out both ends of the motion from this
    // height.
    if (engine::RectTransform* strip = hud.get())
        _hudHiddenY = strip->anchoredPosition().y;
    // Hidden panels take no input until a bonus slides them in.
    if (engine::CanvasGroup* group = _canvas.get()) {
        // Written straight to the group, because enable(false) returns early when _enable is
        // already false.
        group->interactable(_enable);
        group->blocksRaycasts(_enable);
    }
}

void RCZLBonusGame::OnEnable()
{
    // Subscribed with this as the key, which OnDisable uses to remove the handlers, so switching
    // the panel off and on does not count a pick twice.
    for (const auto& ref : graves)
        if (RCZLBGGrave* grave = ref.get())
            grave->ValueChangedEvent.Subscribe(this, [this](RCZLBGRewardTypes type) { ValueChanged(type); });
}

void RCZLBonusGame::OnDisable()
{
    for (const auto& ref : graves)
        if (RCZLBGGrave* grave = ref.get())
            grave->ValueChangedEvent.UnsubscribeAll(this);
}

void RCZLBonusGame::OnDestroy()
{
    // Once ShowAlarm has cleared _playing the coins belong to the alert, and crediting them here
    // as well would pay them twice.
    if (_playing && coins > 0) {
        _playing = false;
        RCZLBGWinAlert* winAlert = alert.get();
        CreditUnpaidCoins(winAlert ? winAlert->coinPanel.get() : nullptr, CoinSource::BonusCoins, coins, "RCZLBonusGame");
    }
}

void RCZLBonusGame::Appear(int count)
{
    multiplier = 0;
    freeSpins = StartFreeSpins;
    coins = 0;
    _playing = true;
    select(count);
    engine::Ref<RCZLBonusGame> self(this);
    Move(true).SetOnComplete([self] {
        if (RCZLBonusGame* panel = self.get())
            panel->enable(true);
    });
}

void RCZLBonusGame::select(std::int32_t value)
{
    // An unchanged value stops here, so a countdown of 3, 2, 1, 0 starts GameOver once, on its
    // last step.
    if (value == _select)
        return;
    _select = value;
    if (engine::Text* label = selectCount.get())
        label->text("Graves left: " + std::to_string(value));
    if (_select == 0)
        GameOver();
}

void RCZLBonusGame::enable(bool value)
{
    if (value == _enable)
        return;
    _enable = value;
    if (engine::CanvasGroup* group = _canvas.get()) {
        group->interactable(value);
        group->blocksRaycasts(value);
    }
}

void RCZLBonusGame::ValueChanged(RCZLBGRewardTypes type)
{
    // With 0 picks left this gives -1 and returns, so a grave opened during the wait for the alert
    // changes no total.
    if (_select - 1 < 0)
        return;
    // For QA and the window tests (written in debug mode only).
    DConsole::Log("[RCZLBonusGame] A grave gives " + std::string(RewardTypeName(type)));
    const RCZLBGRewardEffect effect = EffectOf(type);
    coins += effect.coins;
    freeSpins += effect.freeSpins;
    multiplier += effect.multiplier;
    // Comes after the sums, so the totals are complete when the last pick ends the game.
    select(_select - 1);
}

void RCZLBonusGame::GameOver()
{
    enable(false);
    engine::Ref<RCZLBonusGame> self(this);
    engine::Tween::DelayedCall(gameObject(), AlarmDelaySeconds, [self] {
        if (RCZLBonusGame* panel = self.get())
            panel->ShowAlarm();
    });
}

void RCZLBonusGame::ShowAlarm()
{
    // From here the win alert holds the coins.
    _playing = false;
    if (RCZLBGWinAlert* winAlert = alert.get())
        winAlert->Appear(nullptr);
    Disappear();
}

void RCZLBonusGame::Disappear()
{
    for (const auto& ref : graves)
        if (RCZLBGGrave* grave = ref.get())
            grave->Disappear();
    Move(false);
}

engine::ValueTween<float> RCZLBonusGame::Move(bool show)
{
    if (engine::RectTransform* area = game.get()) {
        engine::Tween::Cancel(area->gameObject());
        engine::Tween::MoveAnchoredY(area, show ? -area->rect().height : 0.0f, MoveSeconds)
            .SetEase(engine::Ease::InOutSine);
    }
    engine::RectTransform* strip = hud.get();
    // Without a strip, a plain timer of the same length stands in, so Appear still gets a
    // completion that turns input on.
    if (!strip)
        return engine::Tween::Value(gameObject(), 0.0f, 1.0f, MoveSeconds);
    // The strip comes down by half its height from where it rests hidden, and goes back there;
    // a motion started during the other one turns it around.
    engine::Tween::Cancel(strip->gameObject());
    // With a hidden height of 100 and a strip 80 high, the shown height is 60. Starting from the
    // stored height keeps interrupted slides from adding up.
    const float y = show ? _hudHiddenY - strip->rect().height * 0.5f : _hudHiddenY;
    return engine::Tween::MoveAnchoredY(strip, y, MoveSeconds).SetEase(engine::Ease::InOutSine);
}
