#pragma once
// Ruby Crown's reel set: three or more scatters open the win alert with free spins, coins and
// a multiplier from the scatter table.

#include "Slots/RCRCBonusGameSettings.h"
#include "Slots/RCReels.h"

class RCRCWinAlert;

class RCRCReels : public RCReels {
public:
    engine::Ref<RCRCWinAlert> alert;

    static RCRCBonusGameSettings SettingsForScatter(int count);

    void BonusGame(int scatterCount) override;
    void UpdateFreeGamePanel(bool value) override;

    const RCRCBonusGameSettings& settings() const { return _settings; }

protected:
    RCRCBonusGameSettings _settings;
};
