/*
 * Carries a scatter count into the graves bonus and the bonus's result back into the free games,
 * by way of the start alert, which both methods need.
 */
#include "Slots/RCZLReel.h"

#include "Slots/RCFreeGamePanel.h"

#include "Bonus/RCZLBGStartAlert.h"
#include "Bonus/RCZLBonusGame.h"

#include <algorithm>
#include <stdexcept>

int RCZLReel::SettingsForScatter(int count)
{
    const int n = std::min(count, 5);
    return n >= 3 ? n : 3;
}

void RCZLReel::BonusGame(int scatterCount)
{
    RCReels::BonusGame(scatterCount);
    RCZLBGStartAlert* start = alert.get();
    if (!start)
        throw std::logic_error("RCZLReel: the machine has no bonus start alert");
    // Set before Appear, so the alert opens with its count in place.
    start->graveCount = SettingsForScatter(scatterCount);
    start->Appear(nullptr);
}

void RCZLReel::UpdateFreeGamePanel(bool value)
{
    RCReels::UpdateFreeGamePanel(value);
    // Hiding the panel needs neither the alert nor the bonus, so their absence throws only when it
    // is shown.
    if (!value)
        return;
    auto* panel = dynamic_cast<RCZLFreeGamePanel*>(freeGamePanel.get());
    if (!panel)
        throw std::logic_error("RCZLReel: the free-game panel is not an RCZLFreeGamePanel");
    RCZLBGStartAlert* start = alert.get();
    const RCZLBonusGame* bonus = start ? start->bonusGame.get() : nullptr;
    if (!bonus)
        throw std::logic_error("RCZLReel: the machine has no graves bonus panel");
    panel->multiplier(bonus->multiplier + 1);
    panel->freeSpins(bonus->freeSpins);
}
