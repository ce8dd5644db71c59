#pragma once
// Lucky Farm's reel set: three or more scatters open the mill bonus's start alert; its free
// games take the free spins and multiplier the mill won and show the total bet.

#include "Slots/RCLFBonusGameSettings.h"
#include "Slots/RCReels.h"

class RCLFBGStartAlert;

class RCLFReels : public RCReels {
public:
    engine::Ref<RCLFBGStartAlert> alert;

    static RCLFBonusGameSettings SettingsForScatter(int count);

    void BonusGame(int scatterCount) override;
    void UpdateFreeGamePanel(bool value) override;
};
