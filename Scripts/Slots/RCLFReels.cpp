/*
 * Carries a scatter win into the mill bonus and brings what the mill won back into the free games.
 * The alert links the two: BonusGame leaves the starting settings on it, and UpdateFreeGamePanel
 * reaches the bonus panel through it to read the multiplier and free spins.
 */
#include "Slots/RCLFReels.h"

#include "Slots/RCFreeGamePanel.h"

#include "Bonus/RCLFBGStartAlert.h"
#include "Bonus/RCLFBonusGame.h"

#include <algorithm>
#include <stdexcept>

RCLFBonusGameSettings RCLFReels::SettingsForScatter(int count)
{
    // Six or more scatters count as five; fewer than three give all zeros.
    switch (std::min(count, 5)) {
    case 3: return {3, 0, 5};
    case 4: return {4, 0, 7};
    case 5: return {5, 0, 10};
    default: return RCLFBonusGameSettings::Zero();
    }
}

void RCLFReels::BonusGame(int scatterCount)
{
    RCReels::BonusGame(scatterCount);
    RCLFBGStartAlert* startAlert = alert.get();
    if (!startAlert)
        throw std::logic_error("RCLFReels: the machine has no bonus start alert");
    // Set before Appear, so the alert opens with this bonus's settings, not an earlier one's.
    startAlert->settings = SettingsForScatter(scatterCount);
    startAlert->Appear(nullptr);
}

void RCLFReels::UpdateFreeGamePanel(bool value)
{
    RCReels::UpdateFreeGamePanel(value);
    if (!value)
        return;
    auto* panel = dynamic_cast<RCLFFreeGamePanel*>(freeGamePanel.get());
    if (!panel)
        throw std::logic_error("RCLFReels: the free-game panel is not an RCLFFreeGamePanel");
    RCLFBGStartAlert* startAlert = alert.get();
    RCLFBonusGame* game = startAlert ? startAlert->bonusGame.get() : nullptr;
    if (!game)
        throw std::logic_error("RCLFReels: the machine has no bonus panel");
    panel->totalBet(stakedBet());
    panel->multiplier(game->multiplier());
    panel->freeSpins(game->freeSpins());
}
