/*
 * Runs the machine's rounds, from taking the bet to paying the result. Spin stakes coins or plays
 * a free game, has the columns decide their outcome and sets them scrolling; the last column's
 * landing leads through OnReelsStopped and FindPayLines to CalculateResult, whose continuation may
 * start the next spin. _enable bars a second spin until the pays are looked up, _turning marks
 * moving reels, and _autoSpin and _freeGame choose what follows. Start must have built the columns
 * and the evaluator first. Wins stay on the panels or the alert until credited, and OnDestroy
 * credits what is left.
 */
#include "Slots/RCReels.h"

#include "SlotUI/RCWinCelebration.h"

#include "Slots/RCExpandWild.h"
#include "Slots/RCFreeGamePanel.h"
#include "Slots/RCReel.h"
#include "Slots/RCReelAutoSpin.h"
#include "Slots/RCReelsAnimation.h"
#include "Slots/RCSymbol.h"

#include "Bonus/RCUnpaidCoins.h"
#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "SlotUI/RCTopPanel.h"

#include "Game/FloatText.h"
#include "Game/RCGameSettings.h"
#include "Game/RCSoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <stdexcept>
#include <string>

namespace {

void PlaySound(const char* name)
{
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Play(name);
}

void StopSound(const char* name)
{
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Stop(name);
}

// For parts the machine cannot play without: a missing one throws and is named in the error, where
// optional parts are null-checked at their use.
template <typename T> T& Required(const engine::Ref<T>& ref, const char* what)
{
    T* target = ref.get();
    if (!target)
        throw std::logic_error(std::string("RCReels: the machine has no ") + what);
    return *target;
}

} // namespace

void RCReels::Start()
{
    _stateAutoSpin = GetComponent<RCReelAutoSpin>();
    _wildExpander = GetComponent<RCExpandWild>();
    _reelAnimation = GetComponent<RCReelsAnimation>();
    _tileSize = GetTileSize();
    CreateReels();
    // The pays come from the symbols' rules; the evaluator keeps a view of `lines`, which do
    // not change from here on.
    RCPayTable pays;
    // The columns share one template, so the first one's symbol data stands for them all.
    const RCReel& first = *reels[0];
    for (const RCSymbolData& data : first.symbol.Data<RCSymbolTemplate>().data)
        pays.Set(data.type, data.rule);
    _evaluator = RCGridEvaluator(lines, pays);
    enable(true);
    engine::Log::Info("[RCReels] The reels are ready");
}

void RCReels::OnDestroy() { CreditUnpaid(); }

engine::Vector2 RCReels::GetTileSize() const
{
    const auto* rect = dynamic_cast<const engine::RectTransform*>(transform());
    if (!rect)
        return {};
    const engine::Rect r = rect->rect();
    return {r.width / static_cast<float>(ReelColumns), r.height / static_cast<float>(ReelRows)};
}

void RCReels::CreateReels()
{
    for (int column = 0; column < ReelColumns; ++column)
        reels[static_cast<std::size_t>(column)] = CreateReel(column);
}

RCReel* RCReels::CreateReel(int idx)
{
    engine::GameObject* object = reel.Instantiate(transform());
    auto* column = object ? object->GetComponent<RCReel>() : nullptr;
    if (!column)
        throw std::invalid_argument("RCReels: the reel template has no RCReel");
    // Columns stand on the reel set's bottom edge, measured from its left.
    if (auto* rect = engine::RectTransform::Of(object)) {
        rect->anchorMin({0, 0});
        rect->anchorMax({0, 0});
        // With the pivot at the bottom centre, the position set below is the middle of the
        // column's foot.
        rect->pivot({0.5f, 0});
    }
    column->StartWithSize(_tileSize, idx);
    object->transform()->localPosition(PositionForColumn(idx));
    object->transform()->SetAsFirstSibling();
    return column;
}

engine::Vector3 RCReels::PositionForColumn(int column) const
{
    // Tiles 100 wide put columns 0, 1 and 2 at x 50, 150 and 250.
    return {_tileSize.x * 0.5f + _tileSize.x * static_cast<float>(column), 0, 0};
}

RCSymbol* RCReels::CellToSymbol(RCCell cell) const
{
    if (cell.column < 0 || cell.column >= ReelColumns)
        throw std::out_of_range("RCReels: no column " + std::to_string(cell.column));
    RCReel* column = reels[static_cast<std::size_t>(cell.column)].get();
    if (!column)
        throw std::logic_error("RCReels: column " + std::to_string(cell.column) + " is gone");
    return (*column)[cell.row];
}

RCSymbolGrid RCReels::Grid() const
{
    // Built from the views, not from the decided outcome, so a view whose type changed after
    // landing counts with its new type; a missing view leaves its cell at the grid's default.
    RCSymbolGrid grid;
    for (int column = 0; column < ReelColumns; ++column)
        for (int row = 0; row < ReelRows; ++row)
            if (const RCSymbol* view = CellToSymbol({column, row}))
                grid[{column, row}] = view->shownType();
    return grid;
}

void RCReels::enable(bool value)
{
    if (value == _enable)
        return;
    _enable = value;
    UpdateBottomPanel();
}

void RCReels::UpdateBottomPanel()
{
    RCBottomPanel* panel = basePanel.get();
    if (!panel)
        return;
    // Auto-spin and free games hold the lock even in the moments between spins when _enable is
    // set.
    panel->LockBet(!_enable || _autoSpin || _freeGame);
    panel->spinStops(_turning);
    // Under auto-spin the spin button stays live: a press ends it.
    if (!_freeGame && !_autoSpin)
        panel->SetEnable(_enable);
}

std::int32_t RCReels::stakedBet() const
{
    // The bet of the last paid spin, not the panel's present one, so a bet changed since then does
    // not alter what that spin or its free games pay.
    if (_stakedBet > 0)
        return _stakedBet;
    // No base spin on this screen yet (a bonus opened from the debug console).
    const RCBottomPanel* panel = basePanel.get();
    return panel ? panel->totalBet() : 0;
}

void RCReels::Spin()
{
    if (!_enable)
        return;
    RCBottomPanel& panel = Required(basePanel, "bottom panel");
    RCBankCoinPanel& bank = Required(panel.coins, "coin bank panel");
    // Everything the spin needs is there before a coin moves: a spin that cannot run takes no
    // bet and leaves nothing locked.
    RCReelsAnimation& presenter = Required(_reelAnimation, "win presenter");
    for (const engine::Ref<RCReel>& column : reels)
        Required(column, "reel column");
    // Credited once: a spin refused for want of coins must not credit it again.
    if (!_freeGame)
        panel.CreditWin(&bank);
    // A free spin takes no coins and leaves _stakedBet as the last paid spin set it.
    if (_freeGame) {
        if (RCMachineMeters* meters = Meters())
            ++meters->freeSpins;
    } else if (bank.Stake(panel.totalBet())) {
        _stakedBet = panel.totalBet();
        if (RCMachineMeters* meters = Meters())
            ++meters->spinsPlayed;
        panel.AddXP();
    } else {
        // A refused stake ends auto-spin. _enable is still set, so the player can spin again after
        // topping up or lowering the bet.
        SetAutoSpin(false);
        if (RCTopPanel* top = topPanel.get())
            top->OutOfCoins();
        return;
    }
    enable(false);
    presenter.StopAnimatePlayLines();
    panel.win(0);
    // The columns read their outcome while scrolling, so it has to be drawn before Animate; a
    // quick stop or the turbo pace then changes no result.
    DecideOutcome();
    PlaySound("spin_start");
    PlaySound("reel_spin");
    _turning = true;
    _spinStarted = engine::Time::time();
    UpdateBottomPanel();
    const RCGameSettings* settings = RCGameSettings::instance.get();
    engine::Ref<RCReels> self(this);
    Animate(
        [self] {
            if (RCReels* reelSet = self.get())
                reelSet->OnReelsStopped();
        },
        settings && settings->turbo() ? RCReel::TurboPace : RCReel::NormalPace);
    engine::Log::Info("[RCReels] Spin started");
}

void RCReels::OnSpinPressed()
{
    // Between landing and the pay search _turning is already false, but _enable is too, so a press
    // in that gap reaches Spin and starts nothing.
    if (!_turning) {
        Spin();
        return;
    }
    if (_autoSpin)
        return;
    engine::Log::Info("[RCReels] Quick stop after " + FloatText(engine::Time::time() - _spinStarted) + " s");
    StopNow();
}

void RCReels::Animate(std::function<void()> c, RCReel::Pace pace)
{
    // Columns take equally long but start staggered, so the rightmost lands last and alone carries
    // the callback: at 0.1 s stagger, column 2 starts 0.2 s after column 0.
    for (int i = 0; i < ReelColumns; ++i)
        Required(reels[static_cast<std::size_t>(i)], "reel column").Animate(i == ReelColumns - 1 ? c : nullptr, pace);
}

void RCReels::DecideOutcome()
{
    for (int i = 0; i < ReelColumns; ++i)
        Required(reels[static_cast<std::size_t>(i)], "reel column").Decide();
}

RCSymbolGrid RCReels::outcome() const
{
    RCSymbolGrid grid;
    for (int column = 0; column < ReelColumns; ++column) {
        const RCReel::Outcome& rows = Required(reels[static_cast<std::size_t>(column)], "reel column").outcome();
        for (int row = 0; row < ReelRows; ++row)
            grid[{column, row}] = rows[static_cast<std::size_t>(row)];
    }
    return grid;
}

void RCReels::StopNow()
{
    // Left to right, so the last column's callback finds the others landed; a column already at
    // rest ignores the call.
    for (int i = 0; i < ReelColumns; ++i)
        if (RCReel* column = reels[static_cast<std::size_t>(i)].get())
            column->StopNow();
}

void RCReels::OnReelsStopped()
{
    _turning = false;
    UpdateBottomPanel();
    StopSound("reel_spin");
    PlaySound("spin_stop");
    engine::Ref<RCReels> self(this);
    auto find = [self] {
        if (RCReels* reelSet = self.get())
            reelSet->FindPayLines();
    };
    if (RCExpandWild* expand = _wildExpander.get())
        expand->CheckExpandWild(find);
    else
        find();
}

void RCReels::FindPayLines()
{
    // Spin refuses while _enable is false, so this comes before the branches that may start the
    // next one.
    enable(true);
    RCFindMatchManager* matcher = RCFindMatchManager::instance.get();
    if (!matcher)
        throw std::logic_error("RCReels: there is no RCFindMatchManager");
    const Paylines result = matcher->GetPayLines(_evaluator, Grid(), _freeGame);
    engine::Log::Info("[RCReels] Landed after " + FloatText(engine::Time::time() - _spinStarted) + " s: bet " +
                      std::to_string(_freeGame ? 0 : stakedBet()) + ", win " +
                      std::to_string(result.empty() ? Coins{0} : WinFor(result)));
    if (!result.empty()) {
        CalculateResult(result);
        // After the result is handed on, so a celebration it opens is logged before this line.
        engine::Log::Info("[RCReels] The spin ended with a win");
        return;
    }
    engine::Log::Info("[RCReels] The spin ended without a win");
    // The free games may end in this call; _autoSpin was cleared when they began, so the check
    // below does not then start a paid spin.
    if (_freeGame)
        FreeGameAutoSpin();
    if (_autoSpin && !_freeGame)
        Spin();
}

void RCReels::CalculateResult(const Paylines& paylines)
{
    RCBottomPanel& panel = Required(basePanel, "bottom panel");
    const Coins lineBet = LineBet();
    const Coins win = WinFor(paylines);
    if (win > 0)
        PlaySound("Win_1");
    if (RCMachineMeters* meters = Meters(); meters && win > 0 && !_freeGame)
        ++meters->spinsWon;
    engine::Ref<RCReels> self(this);
    std::function<void()> continuation;
    // What the spin adds, as the panel counts it (a free game's multiplier included).
    float paid = win;
    if (_freeGame) {
        RCFreeGamePanel& free = Required(freeGamePanel, "free-game panel");
        // The panel applies the multiplier, so the paid amount is read back as the change in its
        // total: a win of 100 at three times pays 300.
        const float before = free.win();
        free.SetWin(win);
        paid = free.win() - before;
        continuation = [self] {
            if (RCReels* reelSet = self.get())
                reelSet->FreeGameAutoSpin();
        };
    } else {
        // The win waits on the panel; the next base spin or CreditUnpaid moves it to the bank.
        panel.win(win);
        if (_autoSpin)
            continuation = [self] {
                if (RCReels* reelSet = self.get())
                    reelSet->AutoSpin();
            };
    }
    RCReelsAnimation& presenter = Required(_reelAnimation, "win presenter");
    // Scales the line bet by the factor the panel applied: a line bet of 5 with 300 paid on a win
    // of 100 gives 15. A win of 0 keeps the plain line bet, as the division would be by zero.
    presenter.lineCoins = win > 0 ? lineBet * paid / win : lineBet;
    // The celebration takes over the continuation and returns the one handed to the presenter.
    if (RCWinCelebration* moment = celebration.get())
        continuation = moment->Celebrate(paid, static_cast<float>(panel.totalBet()), std::move(continuation));
    // An empty continuation means a manual spin: nothing starts until the player presses.
    presenter.StartAnimatePlayLines(paylines, std::move(continuation));
}

Coins RCReels::LineBet() const
{
    // Free games play on the bet of the spin that won them.
    return RCGridEvaluator::LineBet(stakedBet(), static_cast<int>(lines.size()));
}

Coins RCReels::WinFor(const Paylines& paylines) const
{
    return RCFindMatchManager::WinAmountForPaylines(paylines, LineBet());
}

void RCReels::SetAutoSpin(bool value)
{
    // SwapSpinSprite exchanges the looks, so a call that changes nothing must not reach it, or the
    // button would show the wrong one.
    if (_freeGame || _autoSpin == value)
        return;
    _autoSpin = value;
    if (RCReelAutoSpin* handler = _stateAutoSpin.get())
        handler->SwapSpinSprite(basePanel.get());
    UpdateBottomPanel();
    if (value)
        AutoSpin();
}

void RCReels::AutoSpin()
{
    if (!_freeGame && _autoSpin)
        Spin();
}

void RCReels::freeGame(bool value)
{
    if (value == _freeGame)
        return;
    _freeGame = value;
    if (RCBottomPanel* panel = basePanel.get())
        panel->enableSpin(!value);
    UpdateBottomPanel();
    FreeGameValueChangedEvent.Raise(value);
    if (value)
        StartFreeGame();
    else
        EndFreeGame();
}

void RCReels::StartFreeGame()
{
    // Written directly because SetAutoSpin does nothing once _freeGame is set, as it is by now.
    _autoSpin = false;
    SetPage(1);
    UpdateFreeGamePanel(true);
    engine::Ref<RCReels> self(this);
    // The first free spin waits a second; the Ref covers the reel set being destroyed meanwhile.
    engine::Tween::DelayedCall(gameObject(), 1.0f, [self] {
        if (RCReels* reelSet = self.get())
            reelSet->FreeGameAutoSpin();
    });
}

void RCReels::EndFreeGame()
{
    SetPage(0);
    UpdateFreeGamePanel(false);
    _expandWild = false;
}

void RCReels::FreeGameAutoSpin()
{
    RCFreeGamePanel& panel = Required(freeGamePanel, "free-game panel");
    // Counted down before the spin: with 8 free spins, eight calls spin and the ninth ends the
    // free games.
    if (panel.freeSpins() > 0) {
        panel.freeSpins(panel.freeSpins() - 1);
        Spin();
    } else {
        freeGame(false);
    }
}

void RCReels::UpdateFreeGamePanel(bool value)
{
    RCFreeGamePanel* panel = freeGamePanel.get();
    if (!panel)
        return;
    if (value) {
        panel->win(0);
    } else {
        if (panel->win() > 0)
            ShowAlert(panel->win());
        // The win stays on the panel. freeGame has already cleared _freeGame, so CreditUnpaid will
        // not pay it a second time beside the alert.
        panel->freeSpins(0);
    }
}

void RCReels::BonusGame(int)
{
    if (!_freeGame && _autoSpin) {
        _autoSpin = false;
        if (RCReelAutoSpin* handler = _stateAutoSpin.get())
            handler->SwapSpinSprite(basePanel.get());
        UpdateBottomPanel();
    }
}

void RCReels::ShowAlert(Coins reward)
{
    if (RCAlertRewardAnim* alert = rewardAlert.get()) {
        alert->source = CoinSource::FreeGames;
        alert->AppearWithReward(reward, nullptr);
        return;
    }
    // Without an alert to collect it from, the free-game total would be lost.
    CreditBank(CoinSource::FreeGames, reward);
}

void RCReels::StartBonus(int scatterCount)
{
    // Counted here, outside the virtual BonusGame, so an override cannot skip it.
    if (RCMachineMeters* meters = Meters())
        ++meters->bonuses;
    BonusGame(scatterCount);
}

RCMachineMeters* RCReels::Meters() const
{
    RCBottomPanel* panel = basePanel.get();
    RCBankCoinPanel* bank = panel ? panel->coins.get() : nullptr;
    // Null without a panel or a bank; callers test for it and then count nothing.
    return bank ? bank->meters() : nullptr;
}

bool RCReels::SetPage(int page)
{
    engine::PagedScrollView* view = scrollView.get();
    if (!view || view->currentPage() == page)
        return false;
    view->GoToPage(page);
    return true;
}

void RCReels::CreditBank(CoinSource source, Coins coins)
{
    RCBottomPanel* panel = basePanel.get();
    CreditUnpaidCoins(panel ? panel->coins.get() : nullptr, source, coins, "RCReels");
}

void RCReels::CreditUnpaid()
{
    RCBottomPanel* panel = basePanel.get();
    // During free games the base win was paid when the bonus was collected.
    if (panel && !_freeGame && panel->win() > 0) {
        const Coins win = panel->win();
        // Emptied before the coins are credited, so a second call finds nothing to pay.
        panel->win(0);
        CreditBank(CoinSource::LineWins, win);
    }
    if (RCFreeGamePanel* freePanel = freeGamePanel.get(); freePanel && _freeGame && freePanel->win() > 0) {
        const Coins total = freePanel->win();
        freePanel->win(0);
        CreditBank(CoinSource::FreeGames, total);
    }
    // Covers a free-game total that ShowAlert handed over but the player has not collected.
    if (RCAlertRewardAnim* alert = rewardAlert.get(); alert && alert->openOrWaiting()) {
        alert->CreditUnpaidReward("RCReels");
        alert->active(false);
    }
}
