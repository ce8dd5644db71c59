#pragma once
// The Ruby Crown bonus alert: it announces the free spins, their multiplier and the bonus coins.
// Collecting it credits the machine's pending win and the bonus coins and starts the free games.
// An alert that goes away still open (the scene unloads, the game quits) credits its bonus coins.
//
// Scene data: the reward alert's, and boardScript and reels.

#include "Slots/RCRCBonusGameSettings.h"
#include "SlotUI/RCAlert.h"

#include "engine/core/Object.h"

class RCLFBGAlertBoard;
class RCReels;

class RCRCWinAlert final : public RCAlertRewardAnim {
public:
    engine::Ref<RCLFBGAlertBoard> boardScript;
    engine::Ref<RCReels> reels;

    using RCAlertRewardAnim::Appear;
    // Shows `settings` and opens as a reward alert paying its coins.
    void Appear(RCRCBonusGameSettings settings, Action callback);
    void OnCollect() override;
    // Empties the board.
    void Reset();

    const RCRCBonusGameSettings& settings() const { return _settings; }

protected:
    void OnDestroy() override;

private:
    RCRCBonusGameSettings _settings;
};
