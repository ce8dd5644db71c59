#include "Bonus/RCZLBGWinAlert.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCZLBonusGame.h"

#include <stdexcept>

void RCZLBGWinAlert::Appear(Action completion)
{
    const RCZLBonusGame* panel = bonusGame.get();
    if (!panel)
        throw std::logic_error("RCZLBGWinAlert: the alert has no bonus panel");
    _reward = panel->coins;
    _doubled = 0;
    if (RCLFBGAlertBoard* board = boardScript.get()) {
        board->multiplier(panel->multiplier);
        board->freeSpins(panel->freeSpins);
    }
    RCAlertRewardAnim::Appear(std::move(completion));
}
