#include "Bonus/RCLFBGStartAlert.h"

#include "Bonus/RCLFBonusGame.h"

#include <stdexcept>

void RCLFBGStartAlert::OnStart()
{
    // A second press while the alert fades would start the mill again with fresh spins.
    if (!_active || _closing)
        return;
    Disappear(nullptr);
    BonusGame();
}

void RCLFBGStartAlert::BonusGame()
{
    RCLFBonusGame* game = bonusGame.get();
    if (!game)
        throw std::logic_error("RCLFBGStartAlert: the alert has no bonus panel");
    game->Appear(settings);
}
