#pragma once
// The bet, win and spin bar of a machine screen. The bet is a whole-number step times the
// machine's minimum bet, kept per theme in the player record; the win is the last spin's,
// pending until the next spin credits it. One subclass per theme, which stores the theme's step
// and, on two themes, offers the card gamble after a win.
//
// The bet is locked from the press of Spin until the machine is idle again (the reel set says
// when): the bet buttons are greyed and the bet does not move, so a spin always pays on the bet
// it charged. The − and + buttons are also greyed at their ends of the range.
//
// Scene data: coins, spinButton, betLabel, winLabel, minBet, maxStep, xp, betMinus and betPlus
// (optional), and the theme fields. minBet and maxStep must be at least 1.

#include "Game/Coins.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine

class RCBankCoinPanel;
class RCExperiencePanel;
class RCReels;
class RCRCGamble;
class RCZLGamble;

class RCBottomPanel : public engine::Behaviour {
public:
    engine::Ref<RCBankCoinPanel> coins;
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Text> betLabel;
    engine::Ref<engine::Text> winLabel;
    std::int32_t minBet = 1;
    std::int32_t maxStep = 1;
    engine::Ref<RCExperiencePanel> xp;
    engine::Ref<engine::Button> betMinus;
    engine::Ref<engine::Button> betPlus;
    // The machine (optional): opening the gamble ends its auto-spin.
    engine::Ref<RCReels> reels;

    std::int32_t totalBet() const { return _totalBet; }
    // A change counts the bet label from the old to the new total.
    void totalBet(std::int32_t value);
    Coins win() const { return _win; }
    // Every write runs WinAmount and shows the amount.
    void win(Coins value);
    bool enableSpin() const { return _enableSpin; }
    void enableSpin(bool value);
    // The bank holds at least the total bet.
    bool CanSpin() const;
    // Credits a pending win to `bank` (the panel's own coins when null) as line wins and clears
    // it, so it is paid once: not again at the next spin, on the way out, nor offered to the gamble.
    void CreditWin(RCBankCoinPanel* bank = nullptr);

    // Sets the bet up when the screen starts.
    virtual void Loaded();
    // Moves the bet step by `val` (+1 or -1 from the bet buttons) within 1..maxStep; nothing
    // while the bet is locked.
    virtual void OnChangeMultipiler(std::int32_t val);
    virtual void OnBetMax();
    // Run by every write of `win`; the base panel leaves the win pending.
    virtual void WinAmount(Coins value);

    // totalBet = minBet x val; the step stays.
    void UpdateBet(std::int32_t val);
    // Adds the total bet as experience.
    void AddXP();
    // Sets every collected button but the gamble button (tag "GambleButton") interactable or not.
    void SetEnable(bool value);
    bool betLocked() const { return _betLocked; }
    // Locks or unlocks the bet; the spin button is left alone (under auto-spin it stays live).
    void LockBet(bool value);
    // While the reels turn the spin button stays live whatever else holds it (a spin under way,
    // free games): its press stops them.
    bool spinStops() const { return _spinStops; }
    void spinStops(bool value);

    std::int32_t step() const { return _step; }

protected:
    void Awake() override;
    void Start() override;

    // Puts `step` in 1..maxStep and the total bet at minBet x step.
    void SetStep(std::int32_t step);
    // Throws when minBet or maxStep cannot make a bet.
    void CheckBetData() const;
    // Every collected button but the gamble's as the switch, the lock and the step say.
    void ApplyButtons();
    // Before a gamble opens: no spin may charge under it.
    void StopAutoSpin();

    std::int32_t _totalBet = 0;
    Coins _win = 0;
    std::int32_t _step = 1;
    bool _enableSpin = true;
    std::vector<engine::Ref<engine::Button>> _buttons;
    // The buttons start live.
    bool _enable = true;
    bool _betLocked = false;
    bool _spinStops = false;
};

class RCRCBottomPanel : public RCBottomPanel {
public:
    engine::Ref<engine::Button> gamble;
    engine::Ref<RCRCGamble> gambleGame;

    void Loaded() override;
    void OnChangeMultipiler(std::int32_t val) override;
    void OnBetMax() override;
    void WinAmount(Coins value) override;

    bool showGamble() const { return _showGamble; }
    void showGamble(bool value) { SetShowGamble(value, true); }
    // Slides the gamble button up into view or down out of it (0.3 s), or places it at once.
    void SetShowGamble(bool value, bool animate);
    void Move(float y);
    // The gamble button: auto-spin off, the gamble opens with the pending win.
    void OnGamble();

protected:
    engine::Vector3 _startPosition;
    bool _showGamble = true;
};

class RCLFBottomPanel : public RCBottomPanel {
public:
    void Loaded() override;
    void OnChangeMultipiler(std::int32_t val) override;
    void OnBetMax() override;
};

class RCZLBottomPanel : public RCBottomPanel {
public:
    engine::Ref<RCZLGamble> gamble;
    engine::Ref<engine::Button> gambleButton;

    void Loaded() override;
    void WinAmount(Coins value) override;
    void OnChangeMultipiler(std::int32_t val) override;
    void OnBetMax() override;

    bool gamebleInteractable() const { return _gamebleInteractable; }
    void gamebleInteractable(bool value);
    // The gamble button: auto-spin off, the gamble opens with the pending win.
    void OnGameble();

protected:
    bool _gamebleInteractable = false;
};
