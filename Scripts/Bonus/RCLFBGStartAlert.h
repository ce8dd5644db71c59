#pragma once
// The alert that announces a Lucky Farm bonus; its start button closes it and starts the mill
// with the settings the machine wrote.
//
// Scene data: the alert's, and bonusGame. The start button calls OnStart.

#include "Slots/RCLFBonusGameSettings.h"
#include "SlotUI/RCAlert.h"

#include "engine/core/Object.h"

class RCLFBonusGame;

class RCLFBGStartAlert final : public RCAlert {
public:
    engine::Ref<RCLFBonusGame> bonusGame;
    RCLFBonusGameSettings settings;

    // Once per opening.
    void OnStart();
    void BonusGame();
};
