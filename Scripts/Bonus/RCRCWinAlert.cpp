/*
 * Takes the bonus settings as reward and board content, opens the alert, and on collect credits
 * the machine's win, switches the reels to free games and adds the bonus coins. The board is
 * emptied only once the alert has closed, so the numbers stay up while it goes away.
 */
#include "Bonus/RCRCWinAlert.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCUnpaidCoins.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "Slots/RCReels.h"

void RCRCWinAlert::Appear(RCRCBonusGameSettings settings, Action callback)
{
    _settings = settings;
    _reward = settings.coins;
    _doubled = 0;
    if (RCLFBGAlertBoard* board = boardScript.get()) {
        board->multiplier(settings.multiplier);
        board->freeSpins(settings.freeSpins);
    }
    RCAlertRewardAnim::Appear(std::move(callback));
}

void RCRCWinAlert::OnCollect()
{
    // Once per opening.
    if (!_active || _closing)
        return;
    RCReels* machine = reels.get();
    RCBottomPanel* panel = machine ? machine->basePanel.get() : nullptr;
    if (panel)
        panel->CreditWin(coinPanel.get());
    if (machine)
        machine->freeGame(true);
    AddCoins();
    engine::Ref<RCRCWinAlert> self(this);
    Disappear([self] {
        if (auto* alert = self.get())
            alert->Reset();
    });
}

void RCRCWinAlert::Reset()
{
    if (RCLFBGAlertBoard* board = boardScript.get()) {
        board->multiplier(0);
        board->freeSpins(0);
        board->expandWild(false);
    }
}

void RCRCWinAlert::OnDestroy()
{
    // A waiting alert counts too: Appear has already set its coins, but nobody has collected them.
    if (openOrWaiting())
        CreditUnpaidReward("RCRCWinAlert");
}
