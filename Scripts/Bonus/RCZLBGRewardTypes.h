#pragma once
// What a grave's zombie hand can hold: bonus coins (fixed amounts, not scaled by the bet),
// extra free spins or a step of the free-game multiplier.

#include "Game/RCUtilities.h"

#include <cstdint>
#include <optional>
#include <string_view>

enum class RCZLBGRewardTypes : std::int32_t {
    Coins_500 = 0,
    Coins_1000 = 1,
    Coins_2000 = 2,
    FreeSpins_3 = 3,
    FreeSpins_5 = 4,
    FreeSpins_8 = 5,
    Multiplier_1 = 6,
    Multiplier_2 = 7,
};

template <> struct EnumCount<RCZLBGRewardTypes> {
    static constexpr int value = 8;
};

// "FreeSpins_5" for FreeSpins_5; "?" outside the enumeration.
std::string_view RewardTypeName(RCZLBGRewardTypes type);
// The type of a name RewardTypeName gives; nothing for any other text.
std::optional<RCZLBGRewardTypes> ParseGraveRewardType(std::string_view name);

// What one pick adds to the bonus totals.
struct RCZLBGRewardEffect {
    std::int32_t coins = 0;
    std::int32_t freeSpins = 0;
    std::int32_t multiplier = 0;
};
RCZLBGRewardEffect EffectOf(RCZLBGRewardTypes type);
