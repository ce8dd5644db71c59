#pragma once
// The alert that ends the graves bonus: the bonus coins, the free spins and the multiplier
// step won. Collecting it credits the machine's pending win once and the bonus coins, and starts
// the free games at the bonus multiplier + 1. An alert that goes away still open (the scene
// unloads, the game quits) credits its bonus coins.
//
// Scene data: the reward alert's, and bonusGame, boardScript and reels.

#include "SlotUI/RCAlert.h"

#include "engine/core/Object.h"

class RCLFBGAlertBoard;
class RCReels;
class RCZLBonusGame;

class RCZLBGWinAlert final : public RCAlertRewardAnim {
public:
    engine::Ref<RCZLBonusGame> bonusGame;
    engine::Ref<RCLFBGAlertBoard> boardScript;
    engine::Ref<RCReels> reels;

    // Shows the bonus panel's totals and opens as a reward alert paying its coins.
    void Appear(Action completion) override;
    void OnCollect() override;
    // Empties the board.
    void Reset();

protected:
    void OnDestroy() override;
};
