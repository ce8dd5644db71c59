#pragma once
// The Lucky Farm bonus win alert: the mill's coins, free spins, multiplier and expanding wild.
// It collects as every bonus win alert does (RCBonusWinAlert); the free games it starts grow
// their wilds when the mill won the expanding wild, and its reset also clears the mill's totals.
//
// Scene data: the bonus win alert's, and bonusGame.

#include "Bonus/RCBonusWinAlert.h"

class RCLFBonusGame;

class RCLFBSWinAlert final : public RCBonusWinAlert {
public:
    engine::Ref<RCLFBonusGame> bonusGame;

    // Shows the bonus totals and opens as a reward alert paying the bonus coins.
    void Appear(Action completion) override;
    void Reset() override;

protected:
    void BeforeFreeGames(RCReels& machine) override;
    const char* Name() const override { return "RCLFBSWinAlert"; }
};
