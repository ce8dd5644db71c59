#pragma once
// What the alerts that end a bonus share (the mill's RCLFBSWinAlert, the graves' RCZLBGWinAlert):
// a reward alert paying the bonus coins, with a board of what else was won. Collecting it
// credits the machine's pending line win once and the bonus coins and starts the free games;
// `Reset` empties the board once it has closed. An alert that goes away still open (the scene
// unloads, the game quits) credits its coins.
//
// Scene data: the reward alert's, and boardScript and reels; each bonus adds its bonusGame.

#include "SlotUI/RCAlert.h"

#include "engine/core/Object.h"

class RCLFBGAlertBoard;
class RCReels;

class RCBonusWinAlert : public RCAlertRewardAnim {
public:
    engine::Ref<RCLFBGAlertBoard> boardScript;
    engine::Ref<RCReels> reels;

    void OnCollect() final;
    // Empties the board; a bonus that keeps totals of its own empties them too.
    virtual void Reset();

protected:
    void OnDestroy() override;
    // What the bonus sets on the machine just before its free games start.
    virtual void BeforeFreeGames(RCReels&) { }
    // The name unpaid coins are logged under.
    virtual const char* Name() const = 0;
};
