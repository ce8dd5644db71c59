/*
 * Awards a bonus by scatter count, keeps it in _settings and opens the win alert with it. When
 * free games start, the stored multiplier and free spins go to the panel, so BonusGame must have
 * run first. A missing alert, or a panel of another type, throws.
 */
#include "Slots/RCRCReels.h"

#include "Slots/RCFreeGamePanel.h"

#include "Bonus/RCRCWinAlert.h"

#include <algorithm>
#include <stdexcept>

RCRCBonusGameSettings RCRCReels::SettingsForScatter(int count)
{
    // Six scatters pay as five; two fall to the default and award nothing.
    switch (std::min(count, 5)) {
    case 3: return {8, 1000, 2};
    case 4: return {12, 2500, 3};
    case 5: return {15, 5000, 3};
    default: return RCRCBonusGameSettings::Zero();
    }
}

void RCRCReels::BonusGame(int scatterCount)
{
    SetAutoSpin(false);
    _settings = SettingsForScatter(scatterCount);
    RCRCWinAlert* winAlert = alert.get();
    if (!winAlert)
        throw std::logic_error("RCRCReels: the machine has no win alert");
    winAlert->Appear(_settings, nullptr);
}

void RCRCReels::UpdateFreeGamePanel(bool value)
{
    RCReels::UpdateFreeGamePanel(value);
    if (!value)
        return;
    auto* panel = dynamic_cast<RCRCFreeGamePanel*>(freeGamePanel.get());
    if (!panel)
        throw std::logic_error("RCRCReels: the free-game panel is not an RCRCFreeGamePanel");
    panel->totalBet(stakedBet());
    panel->multiplier(_settings.multiplier);
    panel->freeSpins(_settings.freeSpins);
}
