#pragma once
// Zombieland's reel set: three or more scatters open the graves bonus's start alert with one
// pick per scatter (3 to 5), and the free games take the bonus's free spins at its multiplier
// + 1, so a bonus without a multiplier step plays them unmultiplied (shown X1).

#include "Slots/RCReels.h"

class RCZLBGStartAlert;

class RCZLReel : public RCReels {
public:
    engine::Ref<RCZLBGStartAlert> alert;

    // The picks for a scatter count: 3, 4 or 5 (five or more scatters count as five); 3 for
    // any other count.
    static int SettingsForScatter(int count);

    void BonusGame(int scatterCount) override;
    void UpdateFreeGamePanel(bool value) override;
};
