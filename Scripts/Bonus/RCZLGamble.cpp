#include "Bonus/RCZLGamble.h"

#include "Bonus/RCUnpaidCoins.h"
#include "Bonus/RCZLGambleContent.h"
#include "Game/RCGameSettings.h"
#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr float ScaleSeconds = 0.6f;
constexpr float OpenScale = 0.9f;
constexpr float BackgroundSeconds = 0.3f;

} // namespace

void RCZLGamble::Awake()
{
    // Closed until opened: out of sight and taking no touch.
    transform()->localScale(engine::Vector3::zero());
    // Called directly because _enable already starts false: enable(false) would return early and
    // leave the canvas group as the scene set it.
    ApplyEnable();
    interactable(false);
}

void RCZLGamble::OnDestroy()
{
    CreditStakeLeft();
}

void RCZLGamble::Appear(Coins stake, Action completion)
{
    if (_open || stake <= 0)
        return;
    _open = true;
    if (RCMachineMeters* meters = Meters())
        ++meters->gambles;
    // From the first frame of the opening the panel takes every touch: nothing behind it (Spin)
    // can be pressed while it scales in.
    ApplyEnable();
    // The win is now the stake: it stops being pending, so nothing pays it twice.
    if (RCBottomPanel* panel = bottomPanel.get())
        panel->win(0);
    bank(0);
    bet(stake);
    ShowResult("");
    BackgroundAlpha(0.8f);
    engine::Tween::Cancel(_scaleId);
    _scaleId = engine::Tween::Scale(gameObject(), engine::Vector3::one() * OpenScale, ScaleSeconds)
                   .SetEase(engine::Ease::OutBack)
                   .SetOnComplete([this, completion = std::move(completion)] {
                       if (completion)
                           completion();
                       enable(true);
                       CreateContent();
                   })
                   .id();
}

void RCZLGamble::Disappear(Action completion)
{
    _open = false;
    // A win pending beside the gamble was shown to the player: it is paid, never wiped.
    if (RCBottomPanel* panel = bottomPanel.get())
        panel->CreditWin();
    enable(false);
    ApplyEnable();
    BackgroundAlpha(0);
    engine::Tween::Cancel(_scaleId);
    auto scale = engine::Tween::Scale(gameObject(), engine::Vector3::zero(), ScaleSeconds).SetEase(engine::Ease::InBack);
    if (completion)
        scale.SetOnComplete(std::move(completion));
    _scaleId = scale.id();
}

void RCZLGamble::OnCollect()
{
    // Only what a winning pick put in the bank, and only once.
    if (!_open || !_interactable || !(_bank > 0))
        return;
    const Coins stake = _bank;
    interactable(false);
    Disappear(nullptr);
    DestroyContent();
    if (RCAlertRewardAnim* payout = alert.get()) {
        payout->source = CoinSource::Gamble;
        payout->AppearWithReward(stake, nullptr);
        return;
    }
    // Without its alert the stake is paid at once rather than lost.
    RCBottomPanel* panel = bottomPanel.get();
    if (RCBankCoinPanel* bank = panel ? panel->coins.get() : nullptr)
        bank->Add(CoinSource::Gamble, stake, true);
}

void RCZLGamble::bet(Coins value)
{
    _bet = value;
    if (engine::Text* label = betText.get())
        label->text(CoinsText(value));
}

void RCZLGamble::bank(Coins value)
{
    _bank = value;
    if (engine::Text* label = bankText.get())
        label->text(CoinsText(value));
    interactable(value > 0);
}

void RCZLGamble::interactable(bool value)
{
    _interactable = value;
    if (engine::Button* button = collectButton.get())
        button->interactable(value);
}

void RCZLGamble::enable(bool value)
{
    if (value == _enable)
        return;
    _enable = value;
    ApplyEnable();
}

void RCZLGamble::ApplyEnable()
{
    if (engine::CanvasGroup* group = canvas.get()) {
        group->interactable(_enable);
        group->blocksRaycasts(_enable || _open);
    }
}

void RCZLGamble::BackgroundAlpha(float value)
{
    engine::Image* image = background.get();
    if (!image)
        return;
    engine::Tween::Cancel(_backgroundId);
    _backgroundId = engine::Tween::Alpha(image, value, BackgroundSeconds).id();
}

// Expects an empty table: _content is overwritten, so an earlier deal must go through
// DestroyContent first or it stays subscribed with nothing here pointing to it.
void RCZLGamble::CreateContent()
{
    if (!contentPrefab)
        throw std::logic_error("RCZLGamble has no deal template");
    engine::Transform* parent = cardParent.get() ? cardParent.get() : transform();
    auto* deal = contentPrefab.Instantiate<RCZLGambleContent>(parent);
    if (!deal)
        throw std::logic_error("the deal template has no RCZLGambleContent");
    _content = deal;
    deal->ResultEvent.Subscribe(this, [this](bool isWin, RCZLGambleContent* c) { ContentResult(isWin, c); });
    deal->CardSelectedEvent.Subscribe(this, [this](bool isWin, RCCard* house, RCCard* chosen) {
        CardSelected(isWin, house, chosen);
    });
}

void RCZLGamble::DestroyContent()
{
    RCZLGambleContent* deal = _content.get();
    // The reference is cleared before the deal is cleaned, so a repeated call finds nothing to do.
    _content.reset();
    if (!deal)
        return;
    deal->ResultEvent.UnsubscribeAll(this);
    deal->CardSelectedEvent.UnsubscribeAll(this);
    deal->Clean();
}

void RCZLGamble::CardSelected(bool isWin, RCCard* house, RCCard* chosen)
{
    if (!_open)
        return;
    // The deal is decided at the pick: the table shows its outcome at once, and Collect pays
    // exactly the bank shown.
    if (!isWin)
        if (RCBottomPanel* panel = bottomPanel.get())
            if (RCBankCoinPanel* bank = panel->coins.get())
                bank->CountGambleLost(_bet);
    bet(isWin ? AddCoinsCapped(_bet, _bet) : 0);
    bank(isWin ? _bet : 0);
    const bool tie = house && chosen && house->cardValue().rank == chosen->cardValue().rank;
    ShowResult(isWin ? "WIN" : tie ? "TIE" : "LOSE");
}

void RCZLGamble::ContentResult(bool isWin, RCZLGambleContent* deal)
{
    // Only the deal on the table ends a deal; its stake moved at the pick.
    if (!_open || !deal || deal != _content.get())
        return;
    DestroyContent();
    if (isWin) {
        ShowResult("");
        CreateContent();
    } else {
        Disappear(nullptr);
    }
}

void RCZLGamble::ShowResult(const std::string& text)
{
    if (engine::Text* label = resultText.get())
        label->text(text);
}

RCZLGambleContent* RCZLGamble::content() const
{
    return _content.get();
}

void RCZLGamble::CreditStakeLeft()
{
    if (!_open || !(_bet > 0))
        return;
    const Coins stake = _bet;
    _open = false;
    _bet = 0;
    RCBottomPanel* panel = bottomPanel.get();
    CreditUnpaidCoins(panel ? panel->coins.get() : nullptr, CoinSource::Gamble, stake, "RCZLGamble");
}

RCMachineMeters* RCZLGamble::Meters() const
{
    RCBottomPanel* panel = bottomPanel.get();
    RCBankCoinPanel* bank = panel ? panel->coins.get() : nullptr;
    return bank ? bank->meters() : nullptr;
}
