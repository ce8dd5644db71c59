/*
 * Copies the mill's totals from the bonus panel into the reward and the board when the alert
 * opens, and hands the expanding wild on to the reels for the free games. Reset zeroes the panel,
 * so both reads must come before it.
 */
#include "Bonus/RCLFBSWinAlert.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCLFBonusGame.h"

#include "Slots/RCReels.h"

void RCLFBSWinAlert::Appear(Action completion)
{
    RCLFBonusGame* game = bonusGame.get();
    _reward = game ? game->coins() : 0;
    _doubled = 0;
    if (RCLFBGAlertBoard* board = boardScript.get()) {
        board->multiplier(game ? game->multiplier() : 0);
        board->freeSpins(game ? game->freeSpins() : 0);
        board->expandWild(game && game->expandWild());
    }
    RCAlertRewardAnim::Appear(std::move(completion));
}

void RCLFBSWinAlert::BeforeFreeGames(RCReels& machine)
{
    // The free games won here grow their wilds; the flag ends with them.
    RCLFBonusGame* game = bonusGame.get();
    machine.expandWild(game && game->expandWild());
}

void RCLFBSWinAlert::Reset()
{
    RCBonusWinAlert::Reset();
    if (RCLFBonusGame* game = bonusGame.get()) {
        game->coins(0);
        game->multiplier(0);
        game->freeSpins(0);
        game->expandWild(false);
        // Zero extra arrows leaves only arrow 0 out for the next bonus.
        game->millArrows(0);
    }
}
