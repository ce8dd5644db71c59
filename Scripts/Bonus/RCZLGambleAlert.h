#pragma once
// The gamble's pay-out alert. Collecting it credits the stake with the 1 s count-up, and a
// pending win beside it, if one is shown, with it. A pay-out still on screen when the alert goes
// away (the scene unloads, the game quits) is credited without it.
//
// Scene data: the reward alert's, and hudPanel (the machine's bottom panel).

#include "SlotUI/RCAlert.h"

#include "engine/core/Object.h"

class RCBottomPanel;

class RCZLGambleAlert final : public RCAlertRewardAnim {
public:
    engine::Ref<RCBottomPanel> hudPanel;

    using RCAlertRewardAnim::Appear;
    // Opens the alert paying `coins`.
    void Appear(Coins coins);
    void OnCollect() override;

protected:
    void OnDestroy() override;
};
