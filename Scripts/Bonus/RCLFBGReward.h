#pragma once
// A segment of the mill: what it pays when an arrow stops over it.
//
// Scene data: type.

#include "Bonus/RCLFBGRewardTypes.h"

#include "engine/core/Component.h"

class RCLFBGReward final : public engine::Behaviour {
public:
    RCLFBGRewardTypes type = RCLFBGRewardTypes::Coins_500;
};
