#pragma once
// What a mill segment pays into the bonus when an arrow stops over it.

#include "Game/RCUtilities.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class RCLFBGRewardTypes : std::int32_t {
    Coins_500 = 0,
    Coins_1000 = 1,
    Coins_2000 = 2,
    Coins_3000 = 3,
    FreeSpins_2 = 4,
    FreeSpins_5 = 5,
    FreeSpins_10 = 6,
    Multiplier_1 = 7,
    Multiplier_2 = 8,
    MillSpins_1 = 9,
    MillArrow_1 = 10,
    ExpandWild = 11,
};

template <> struct EnumCount<RCLFBGRewardTypes> {
    static constexpr int value = 12;
};

inline constexpr std::array<std::string_view, EnumCount<RCLFBGRewardTypes>::value> RCLFBGRewardTypeNames{
    "Coins_500",    "Coins_1000",   "Coins_2000",  "Coins_3000",  "FreeSpins_2", "FreeSpins_5",
    "FreeSpins_10", "Multiplier_1", "Multiplier_2", "MillSpins_1", "MillArrow_1", "ExpandWild",
};

constexpr std::string_view RewardTypeName(RCLFBGRewardTypes type)
{
    const auto i = static_cast<std::size_t>(type);
    return i < RCLFBGRewardTypeNames.size() ? RCLFBGRewardTypeNames[i] : std::string_view("?");
}

// The type of a name as written in the mill table; none for an unknown name.
constexpr std::optional<RCLFBGRewardTypes> ParseMillRewardType(std::string_view name)
{
    for (std::size_t i = 0; i < RCLFBGRewardTypeNames.size(); ++i)
        if (RCLFBGRewardTypeNames[i] == name)
            return static_cast<RCLFBGRewardTypes>(i);
    return std::nullopt;
}
