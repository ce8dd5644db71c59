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
        // The multiplier the free games will run at, shown only when the bonus raised it.
        board->multiplier(panel->multiplier > 0 ? panel->multiplier + 1 : 0);
        board->freeSpins(panel->freeSpins);
    }
    RCAlertRewardAnim::Appear(std::move(completion));
}
