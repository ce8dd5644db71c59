#pragma once
// The Lucky Farm bonus win alert: the mill's coins, free spins, multiplier and expanding wild.
// Collecting it credits the machine's pending line win and the bonus coins and starts the free
// games; the bonus totals are cleared once it has closed. An alert that goes away still open
// (the scene unloads, the game quits) credits its coins.
//
// Scene data: the reward alert's, and bonusGame, boardScript and reels.

#include "SlotUI/RCAlert.h"

#include "engine/core/Object.h"

class RCLFBGAlertBoard;
class RCLFBonusGame;
class RCReels;

class RCLFBSWinAlert final : public RCAlertRewardAnim {
public:
    engine::Ref<RCLFBonusGame> bonusGame;
    engine::Ref<RCLFBGAlertBoard> boardScript;
    engine::Ref<RCReels> reels;

    // Shows the bonus totals and opens as a reward alert paying the bonus coins.
    void Appear(Action completion) override;
    void OnCollect() override;
    // Empties the board and the bonus totals.
    void Reset();

protected:
    void OnDestroy() override;
};
