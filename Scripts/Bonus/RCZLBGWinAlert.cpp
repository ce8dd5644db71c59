/*
 * Presents the totals of the graves panel and pays them once. Appear copies the coins into _reward
 * and the other totals onto the board; OnCollect pays and closes, while OnDestroy covers an alert
 * that was never collected.
 */
#include "Bonus/RCZLBGWinAlert.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCUnpaidCoins.h"
#include "Bonus/RCZLBonusGame.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "Slots/RCReels.h"

#include <stdexcept>

void RCZLBGWinAlert::Appear(Action completion)
{
    const RCZLBonusGame* panel = bonusGame.get();
    if (!panel)
        throw std::logic_error("RCZLBGWinAlert: the alert has no bonus panel");
    // The totals are read at opening, so the panel must have finished counting. Its multiplier is
    // a sum of steps: Multiplier_1 and Multiplier_2 together show 3.
    _reward = static_cast<float>(panel->coins);
    if (RCLFBGAlertBoard* board = boardScript.get()) {
        board->multiplier(panel->multiplier);
        board->freeSpins(panel->freeSpins);
    }
    RCAlertRewardAnim::Appear(std::move(completion));
}

void RCZLBGWinAlert::OnCollect()
{
    // Once per opening.
    if (!_active || _closing)
        return;
    RCReels* machine = reels.get();
    RCBottomPanel* bottom = machine ? machine->basePanel.get() : nullptr;
    if (bottom)
        bottom->CreditWin(coinPanel.get());
    if (machine)
        machine->freeGame(true);
    AddCoins();
    engine::Ref<RCZLBGWinAlert> self(this);
    // The board keeps its figures until the closing ends; the reference is checked because the
    // alert may be gone by then.
    Disappear([self] {
        if (RCZLBGWinAlert* alert = self.get())
            alert->Reset();
    });
}

void RCZLBGWinAlert::Reset()
{
    if (RCLFBGAlertBoard* board = boardScript.get()) {
        board->multiplier(0);
        board->freeSpins(0);
    }
}

void RCZLBGWinAlert::OnDestroy()
{
    // An alert already closing has been through OnCollect, so crediting it here would pay twice.
    if (_active && !_closing)
        CreditUnpaidCoins(coinPanel.get(), _reward, "RCZLBGWinAlert");
}
