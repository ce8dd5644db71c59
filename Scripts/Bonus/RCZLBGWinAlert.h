#pragma once
// The alert that ends the graves bonus: the bonus coins, the free spins and the multiplier the
// free games will run at (the bonus multiplier + 1, shown when the bonus raised it). It collects
// as every bonus win alert does (RCBonusWinAlert).
//
// Scene data: the bonus win alert's, and bonusGame.

#include "Bonus/RCBonusWinAlert.h"

class RCZLBonusGame;

class RCZLBGWinAlert final : public RCBonusWinAlert {
public:
    engine::Ref<RCZLBonusGame> bonusGame;

    // Shows the bonus panel's totals and opens as a reward alert paying its coins.
    void Appear(Action completion) override;

protected:
    const char* Name() const override { return "RCZLBGWinAlert"; }
};
