#pragma once
// The reel set: the controller of a machine screen. It builds the five columns, runs the spin
// cycle (the coin flow, the staggered scroll, evaluation and the hand-over to the presenter),
// auto-spin, and the free games a theme's bonus grants.
//
// Outcome. A spin's visible symbols are drawn when it starts, once its bet is taken: the
// columns left to right, each bottom row first (outcome()). The scroll only shows them, so
// frame lengths never change what lands, and StopNow can end the spin on them at once.
//
// Coins. A base-game win stays pending on the bottom panel until the next base-game spin
// credits it, or a bonus alert is collected. Leaving the machine screen (a scene change or the
// game quitting) pays what the player was already shown: the pending win, the free-game total
// so far (spins not yet played are forfeit) and the reward of an alert left open. The lobby
// button is not interactable while free games, a bonus or a gamble are under way; the screen
// hears of free games through FreeGameValueChangedEvent.
//
// Scene data: reel (the column template), lines, basePanel, freeGamePanel, scrollView (page 0
// the bottom panel, page 1 the free-game panel), topPanel, rewardAlert (optional). The object
// also carries RCReelAutoSpin, RCExpandWild and RCReelsAnimation, and a child "Line".

#include "Game/RCMeters.h"
#include "Slots/RCFindMatchManager.h"
#include "Slots/RCGridEvaluator.h"
#include "Slots/RCLine.h"
#include "Slots/RCReel.h"
#include "Slots/RCSymbolGrid.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class PagedScrollView;
}

class RCAlertRewardAnim;
class RCBottomPanel;
class RCExpandWild;
class RCFreeGamePanel;
class RCReel;
class RCReelAutoSpin;
class RCReelsAnimation;
class RCSymbol;
class RCTopPanel;
struct RCCell;

class RCWinCelebration;

class RCReels : public engine::Behaviour {
public:
    using Paylines = RCFindMatchManager::Paylines;

    // True when free games start, false when they end.
    engine::Event<bool> FreeGameValueChangedEvent;
    engine::Prefab reel;
    std::vector<RCLine> lines;
    engine::Ref<RCBottomPanel> basePanel;
    engine::Ref<RCFreeGamePanel> freeGamePanel;
    engine::Ref<engine::PagedScrollView> scrollView;
    engine::Ref<RCTopPanel> topPanel;
    engine::Ref<RCAlertRewardAnim> rewardAlert;
    // Greets each spin's win (a banner, or a full-screen moment the next spin waits for);
    // optional, and it pays nothing itself.
    engine::Ref<RCWinCelebration> celebration;
    // Where the symbols' win effects are made (optional). Effects with no canvas of their own
    // are drawn under the whole interface, so a scene whose machine sits on an opaque backdrop
    // gives a layer above the reels and below its panels and alerts; without one they are made
    // at the scene root.
    engine::Ref<engine::Transform> effectLayer;
    std::array<engine::Ref<RCReel>, ReelColumns> reels;

    // Starts a spin; ignored while one is under way (auto-spin and free games call it too).
    void Spin();
    // The spin button's click, and Space's: while the reels turn it stops them at once on what
    // they were always going to land on (a quick stop), else it spins. Under auto-spin the
    // press has already ended auto-spin (RCReelAutoSpin) and stops the reels too; the release of
    // the hold that started auto-spin stops nothing.
    void OnSpinPressed();
    // The reels are scrolling: from the start of a spin until its last column lands.
    bool turning() const { return _turning; }
    bool enable() const { return _enable; }
    void enable(bool value);
    // The bet the last base-game spin charged: its win, and the free games it won, pay on it
    // whatever the bet shows later.
    std::int32_t stakedBet() const;
    bool autoSpin() const { return _autoSpin; }
    void SetAutoSpin(bool value);
    void AutoSpin();
    bool freeGame() const { return _freeGame; }
    // The free games under way grow their wilds (a bonus won it for them): cleared when they
    // end, and gone with the machine screen.
    bool expandWild() const { return _expandWild; }
    void expandWild(bool value) { _expandWild = value; }
    void freeGame(bool value);
    void StartFreeGame();
    void EndFreeGame();
    void FreeGameAutoSpin();

    // The line bet this spin pays on, and what `paylines` pay at it (before a free game's
    // multiplier).
    Coins LineBet() const;
    Coins WinFor(const Paylines& paylines) const;
    // Pays the results and hands them to the presenter.
    virtual void CalculateResult(const Paylines& paylines);
    // A scatter result's bonus; the base switches auto-spin off.
    virtual void BonusGame(int scatterCount);
    // Counts the bonus on the machine's meters, then starts it.
    void StartBonus(int scatterCount);
    virtual void UpdateFreeGamePanel(bool value);

    void ShowAlert(Coins reward);
    // Scrolls the paged view to `page`; true when it was on another.
    bool SetPage(int page);
    // Starts every column at `pace`; `c` runs when the last one stops.
    void Animate(std::function<void()> c, RCReel::Pace pace = RCReel::NormalPace);
    // Draws this spin's outcome, column by column (see the top of this file).
    void DecideOutcome();
    // The grid the spin under way lands on, or the last one landed on.
    RCSymbolGrid outcome() const;
    // Stops every column still turning on its decided symbols now, left to right; the spin then
    // goes on as if the scroll had ended (the expanding wild, evaluation, the win).
    void StopNow();

    engine::Vector2 GetTileSize() const;
    void CreateReels();
    RCReel* CreateReel(int idx);
    engine::Vector3 PositionForColumn(int column) const;
    // The view at a cell, row 3 the hidden one; a cell outside the columns throws.
    RCSymbol* CellToSymbol(RCCell cell) const;

    // Evaluates the stopped grid and routes the outcome.
    void FindPayLines();
    // The visible views' types; blank views as SymbolNone.
    RCSymbolGrid Grid() const;
    const RCGridEvaluator& evaluator() const { return _evaluator; }
    engine::Vector2 tileSize() const { return _tileSize; }

    // Pays what the player was shown and has not been paid yet (see the top of this file).
    // Runs when the screen goes; safe to call twice.
    void CreditUnpaid();

protected:
    void Start() override;
    void OnDestroy() override;

    // The last column stopped.
    void OnReelsStopped();
    // Adds to the bank panel, or straight to the player record once the panel is gone.
    void CreditBank(CoinSource source, Coins coins);
    // This machine's meters in the player record; null without one.
    RCMachineMeters* Meters() const;
    // The bet is locked from the press of Spin until the machine is idle again, auto-spin and
    // free games included.
    void UpdateBottomPanel();

    engine::Vector2 _tileSize;
    bool _autoSpin = false;
    engine::Ref<RCReelAutoSpin> _stateAutoSpin;
    bool _enable = false;
    engine::Ref<RCReelsAnimation> _reelAnimation;
    bool _freeGame = false;
    bool _turning = false;
    float _spinStarted = 0;
    std::int32_t _stakedBet = 0;
    engine::Ref<RCExpandWild> _wildExpander;
    bool _expandWild = false;

private:
    RCGridEvaluator _evaluator;
};
