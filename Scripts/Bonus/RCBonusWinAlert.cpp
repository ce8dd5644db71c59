/*
 * Carries out the collect step in a fixed order: the pending win, the bonus coins, the bonus's own
 * settings through BeforeFreeGames, the free games, then the closing animation, after which the
 * board is emptied.
 */
#include "Bonus/RCBonusWinAlert.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCUnpaidCoins.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "Slots/RCReels.h"

void RCBonusWinAlert::OnCollect()
{
    // Once per opening.
    if (!_active || _closing)
        return;
    RCReels* machine = reels.get();
    if (RCBottomPanel* panel = machine ? machine->basePanel.get() : nullptr)
        panel->CreditWin(coinPanel.get());
    AddCoins();
    // Without a machine the coins are still added, but no free games start.
    if (machine) {
        BeforeFreeGames(*machine);
        machine->freeGame(true);
    }
    engine::Ref<RCBonusWinAlert> self(this);
    Disappear([self] {
        if (RCBonusWinAlert* alert = self.get())
            alert->Reset();
    });
}

void RCBonusWinAlert::Reset()
{
    if (RCLFBGAlertBoard* board = boardScript.get()) {
        board->multiplier(0);
        board->freeSpins(0);
        board->expandWild(false);
    }
}

void RCBonusWinAlert::OnDestroy()
{
    if (openOrWaiting())
        CreditUnpaidReward(Name());
}
