/*
 * Turns a bet step into a total bet, tracks the last win and decides which buttons can be pressed.
 * Start calls the virtual Loaded, where a theme reads its stored step before the base puts it in
 * range. After that, step changes go through SetStep, which updates the total and the buttons, and
 * the theme overrides save the result. Writing the win runs WinAmount, which two themes use to
 * offer their gamble. The enable, lock and stop flags meet in ApplyButtons, which must run after a
 * change to any of them or to the step.
 */
#include "SlotUI/RCBottomPanel.h"

#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCExperiencePanel.h"

#include "SlotUI/RCBankCoinPanel.h"
#include "Game/RCGameSettings.h"
#include "Game/RCUtilities.h"

#if __has_include("Slots/RCReels.h")
#include "Slots/RCReels.h"
// The class is only declared in the panel's header, so calls into it compile only where its own
// header is found. Elsewhere this name stays undefined, which `#if` reads as 0, and the call drops
// out.
#define SLOTUI_HAS_REELS 1
#endif
#if __has_include("Bonus/RCRCGamble.h")
#include "Bonus/RCRCGamble.h"
#define SLOTUI_HAS_RCGAMBLE 1
#endif
#if __has_include("Bonus/RCZLGamble.h")
#include "Bonus/RCZLGamble.h"
#define SLOTUI_HAS_ZLGAMBLE 1
#endif

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

RCGameSettings* Settings()
{
    return RCGameSettings::instance.get();
}

} // namespace

void RCBottomPanel::Awake()
{
    // Collected once, so a button added later is not switched by ApplyButtons.
    for (engine::Button* button : GetComponentsInChildren<engine::Button>())
        _buttons.emplace_back(button);
}

void RCBottomPanel::Start()
{
    Loaded();
}

void RCBottomPanel::totalBet(std::int32_t value)
{
    if (value == _totalBet)
        return;
    if (engine::Text* label = betLabel.get()) {
        engine::Tween::Cancel(label->gameObject());
        engine::Ref<engine::Text> target(label);
        // Starts from the old total, so `_totalBet` is assigned only afterwards. From 10 to 15 the
        // label takes 0.2 s, while CanSpin compares with 15 at once.
        engine::Tween::Value(label->gameObject(), static_cast<float>(_totalBet), static_cast<float>(value), 0.2f)
            .SetOnUpdate([target](float v) {
                if (auto* l = target.get())
                    l->text(RCUtilities::LabelText(v, false, false));
            });
    }
    _totalBet = value;
}

void RCBottomPanel::win(Coins value)
{
    _win = value;
    WinAmount(value);
    if (engine::Text* label = winLabel.get())
        label->text(CoinsText(value));
}

void RCBottomPanel::enableSpin(bool value)
{
    if (value == _enableSpin)
        return;
    _enableSpin = value;
    ApplyButtons();
}

bool RCBottomPanel::CanSpin() const
{
    const RCBankCoinPanel* bank = coins.get();
    return bank && bank->bank() >= _totalBet;
}

void RCBottomPanel::CheckBetData() const
{
    // A bet of 0 coins would spin for free, a negative one would pay for spinning.
    if (minBet < 1 || maxStep < 1)
        throw std::invalid_argument("RCBottomPanel: minBet and maxStep must be at least 1");
    // Multiplied in 64 bits so the check itself cannot overflow: 50,000 x 50,000 is 2,500,000,000,
    // above the limit of 2,147,483,647. Passing it keeps SetStep's 32-bit product in range.
    if (static_cast<std::int64_t>(minBet) * maxStep > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("RCBottomPanel: the highest bet does not fit a 32-bit number");
}

void RCBottomPanel::SetStep(std::int32_t step)
{
    // The upper bound is held at 1 or more because std::clamp is undefined when it lies below the
    // lower one.
    _step = std::clamp(step, 1, std::max(maxStep, 1));
    totalBet(minBet * _step);
    ApplyButtons();
}

void RCBottomPanel::Loaded()
{
    CheckBetData();
    SetStep(_step);
}

void RCBottomPanel::OnChangeMultipiler(std::int32_t val)
{
    if (_betLocked)
        return;
    SetStep(_step + val < 1 ? 1 : std::min(_step + val, maxStep));
}

void RCBottomPanel::OnBetMax()
{
    if (_betLocked)
        return;
    SetStep(maxStep);
}

void RCBottomPanel::WinAmount(Coins) { }

void RCBottomPanel::UpdateBet(std::int32_t val)
{
    totalBet(minBet * val);
}

void RCBottomPanel::AddXP()
{
    if (RCExperiencePanel* panel = xp.get()) {
        engine::RectTransform* anchor = nullptr;
        if (engine::Text* label = betLabel.get())
            anchor = dynamic_cast<engine::RectTransform*>(label->transform());
        panel->AddValue(static_cast<float>(_totalBet), anchor);
    }
}

void RCBottomPanel::CreditWin(RCBankCoinPanel* bank)
{
    if (!bank)
        bank = coins.get();
    if (!bank || _win <= 0)
        return;
    const Coins pending = _win;
    // Cleared before paying, since Pay raises bankValueChanged and a listener must not find the
    // same win still pending. Writing 0 also runs WinAmount, which withdraws the gamble offer on
    // the themes that have one.
    win(0);
    bank->Pay(CoinSource::LineWins, pending);
}

void RCBottomPanel::SetEnable(bool value)
{
    if (value == _enable)
        return;
    _enable = value;
    ApplyButtons();
}

void RCBottomPanel::LockBet(bool value)
{
    if (value == _betLocked)
        return;
    _betLocked = value;
    ApplyButtons();
}

void RCBottomPanel::spinStops(bool value)
{
    if (value == _spinStops)
        return;
    _spinStops = value;
    ApplyButtons();
}

void RCBottomPanel::ApplyButtons()
{
    engine::Button* spin = spinButton.get();
    if (spin)
        spin->interactable((_enable && _enableSpin) || _spinStops);
    for (auto& ref : _buttons) {
        engine::Button* button = ref.get();
        // The gamble button follows the win, not these flags, so the theme panels switch it
        // themselves.
        if (!button || button == spin || button->gameObject()->CompareTag("GambleButton"))
            continue;
        bool live = _enable && !_betLocked;
        // At step 5 of 5 plus goes grey and minus stays live; with the bet locked both are grey.
        if (button == betMinus.get())
            live = live && _step > 1;
        if (button == betPlus.get())
            live = live && _step < maxStep;
        button->interactable(live);
    }
}

void RCBottomPanel::StopAutoSpin()
{
#if SLOTUI_HAS_REELS
    if (RCReels* machine = reels.get())
        machine->SetAutoSpin(false);
#endif
}

// Ruby Crown.

void RCRCBottomPanel::Loaded()
{
    CheckBetData();
    // The scene position is the shown one and must be kept before SetShowGamble moves the button.
    if (engine::Button* button = gamble.get())
        _startPosition = button->transform()->localPosition();
    // `_showGamble` starts true, so this first call gets past the equality check and really hides
    // the button.
    SetShowGamble(false, false);
    // A stored step below 1 can only come from a damaged save; it would make the bet 0 or less.
    if (RCGameSettings* settings = Settings())
        _step = std::min(maxStep, settings->rubyCrownBetStep());
    // The base's SetStep lifts a stored 0 to 1; a stored 12 with a maxStep of 10 was already cut
    // to 10 above.
    RCBottomPanel::Loaded();
}

void RCRCBottomPanel::OnChangeMultipiler(std::int32_t val)
{
    RCBottomPanel::OnChangeMultipiler(val);
    // Saved after the base call, so the record gets the step as limited. While the bet is locked
    // the same step is written again.
    if (RCGameSettings* settings = Settings())
        settings->rubyCrownBetStep(_step);
}

void RCRCBottomPanel::OnBetMax()
{
    RCBottomPanel::OnBetMax();
    if (RCGameSettings* settings = Settings())
        settings->rubyCrownBetStep(_step);
}

void RCRCBottomPanel::WinAmount(Coins value)
{
    SetShowGamble(value > 0, true);
}

void RCRCBottomPanel::SetShowGamble(bool value, bool animate)
{
    if (value == _showGamble)
        return;
    _showGamble = value;
    engine::Button* button = gamble.get();
    if (!button)
        return;
    button->interactable(value);
    float height = 0;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(button->transform()))
        height = rect->rect().height;
    // Measured from the kept position, so interrupted slides do not add up. With y at -300 and a
    // height of 80 the hidden place is -380.
    const float target = value ? _startPosition.y : _startPosition.y - height;
    if (animate)
        Move(target);
    else
        button->transform()->localPosition({_startPosition.x, target, _startPosition.z});
}

void RCRCBottomPanel::Move(float y)
{
    engine::Button* button = gamble.get();
    if (!button)
        return;
    // An older slide would go on pulling y towards its own target.
    engine::Tween::Cancel(button->gameObject());
    engine::Tween::MoveLocalY(button->gameObject(), y, 0.3f).SetEase(engine::Ease::InOutSine);
}

void RCRCBottomPanel::OnGamble()
{
    StopAutoSpin();
#if SLOTUI_HAS_RCGAMBLE
    if (RCRCGamble* game = gambleGame.get()) {
        engine::Ref<RCRCBottomPanel> self(this);
        game->Appear(_win, [self] {
            if (auto* panel = self.get())
                panel->SetShowGamble(false, true);
        });
    }
#endif
}

// Lucky Farm.

void RCLFBottomPanel::Loaded()
{
    CheckBetData();
    if (RCGameSettings* settings = Settings())
        _step = std::min(maxStep, settings->luckyFarmBetStep());
    RCBottomPanel::Loaded();
}

void RCLFBottomPanel::OnChangeMultipiler(std::int32_t val)
{
    RCBottomPanel::OnChangeMultipiler(val);
    if (RCGameSettings* settings = Settings())
        settings->luckyFarmBetStep(_step);
}

void RCLFBottomPanel::OnBetMax()
{
    RCBottomPanel::OnBetMax();
    if (RCGameSettings* settings = Settings())
        settings->luckyFarmBetStep(_step);
}

// Zombieland.

void RCZLBottomPanel::Loaded()
{
    CheckBetData();
    if (RCGameSettings* settings = Settings())
        _step = std::min(maxStep, settings->zombielandBetStep());
    RCBottomPanel::Loaded();
}

void RCZLBottomPanel::WinAmount(Coins value)
{
    // This theme's button stays in place and only goes live or grey.
    gamebleInteractable(value > 0);
}

void RCZLBottomPanel::OnChangeMultipiler(std::int32_t val)
{
    RCBottomPanel::OnChangeMultipiler(val);
    if (RCGameSettings* settings = Settings())
        settings->zombielandBetStep(_step);
}

void RCZLBottomPanel::OnBetMax()
{
    RCBottomPanel::OnBetMax();
    if (RCGameSettings* settings = Settings())
        settings->zombielandBetStep(_step);
}

void RCZLBottomPanel::gamebleInteractable(bool value)
{
    // The flag starts false, so until the first win the button keeps the state the scene gave it.
    if (value == _gamebleInteractable)
        return;
    _gamebleInteractable = value;
    if (engine::Button* button = gambleButton.get())
        button->interactable(value);
}

void RCZLBottomPanel::OnGameble()
{
    StopAutoSpin();
#if SLOTUI_HAS_ZLGAMBLE
    if (RCZLGamble* game = gamble.get()) {
        engine::Ref<RCZLBottomPanel> self(this);
        game->Appear(_win, [self] {
            // The panel may be gone by the time the game calls back.
            if (auto* panel = self.get())
                panel->gamebleInteractable(false);
        });
    }
#endif
}
