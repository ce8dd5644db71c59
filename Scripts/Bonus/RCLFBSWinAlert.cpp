#include "Bonus/RCLFBSWinAlert.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCLFBonusGame.h"
#include "Bonus/RCUnpaidCoins.h"

#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "Slots/RCReels.h"

void RCLFBSWinAlert::Appear(Action completion)
{
    RCLFBonusGame* game = bonusGame.get();
    _reward = game ? static_cast<float>(game->coins()) : 0.0f;
    if (RCLFBGAlertBoard* board = boardScript.get()) {
        board->multiplier(game ? game->multiplier() : 0);
        board->freeSpins(game ? game->freeSpins() : 0);
        board->expandWild(game && game->expandWild());
    }
    RCAlertRewardAnim::Appear(std::move(completion));
}

void RCLFBSWinAlert::OnCollect()
{
    // Once per opening.
    if (!_active || _closing)
        return;
    RCReels* machine = reels.get();
    RCBottomPanel* panel = machine ? machine->basePanel.get() : nullptr;
    if (panel)
        panel->CreditWin(coinPanel.get());
    AddCoins();
    if (machine) {
        // The free games won here grow their wilds; the flag ends with them.
        RCLFBonusGame* game = bonusGame.get();
        machine->expandWild(game && game->expandWild());
        machine->freeGame(true);
    }
    engine::Ref<RCLFBSWinAlert> self(this);
    Disappear([self] {
        if (auto* alert = self.get())
            alert->Reset();
    });
}

void RCLFBSWinAlert::Reset()
{
    if (RCLFBGAlertBoard* board = boardScript.get()) {
        board->multiplier(0);
        board->freeSpins(0);
        board->expandWild(false);
    }
    if (RCLFBonusGame* game = bonusGame.get()) {
        game->coins(0);
        game->multiplier(0);
        game->freeSpins(0);
        game->expandWild(false);
        game->millArrows(0);
    }
}

void RCLFBSWinAlert::OnDestroy()
{
    if (_active && !_closing)
        CreditUnpaidCoins(coinPanel.get(), _reward, "RCLFBSWinAlert");
}
