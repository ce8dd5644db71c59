/*
 * Maps reward types to their names and effects through two tables indexed by the enumeration's
 * number, and maps names back by searching the first table.
 */
#include "Bonus/RCZLBGRewardTypes.h"

#include <array>
#include <cstddef>

namespace {

constexpr int Count = EnumCount<RCZLBGRewardTypes>::value;

// The order must follow the enumeration values, because a position here is cast straight to a
// type.
constexpr std::array<std::string_view, Count> names{
    "Coins_500", "Coins_1000", "Coins_2000", "FreeSpins_3", "FreeSpins_5", "FreeSpins_8", "Multiplier_1", "Multiplier_2",
};

// In declaration order: coins, free spins, multiplier steps.
constexpr std::array<RCZLBGRewardEffect, Count> effects{{
    {500, 0, 0},
    {1000, 0, 0},
    {2000, 0, 0},
    {0, 3, 0},
    {0, 5, 0},
    {0, 8, 0},
    {0, 0, 1},
    {0, 0, 2},
}};

bool Declared(RCZLBGRewardTypes type)
{
    // Guards the table lookups: a cast value such as -1 or 8 would index outside the 8 entries.
    const auto i = static_cast<int>(type);
    return i >= 0 && i < Count;
}

} // namespace

std::string_view RewardTypeName(RCZLBGRewardTypes type)
{
    return Declared(type) ? names[static_cast<std::size_t>(type)] : "?";
}

std::optional<RCZLBGRewardTypes> ParseGraveRewardType(std::string_view name)
{
    // The match is exact, including case; "FreeSpins_5" is found at position 4, which is its
    // enumeration value.
    for (int i = 0; i < Count; ++i)
        if (names[static_cast<std::size_t>(i)] == name)
            return static_cast<RCZLBGRewardTypes>(i);
    return std::nullopt;
}

RCZLBGRewardEffect EffectOf(RCZLBGRewardTypes type)
{
    return Declared(type) ? effects[static_cast<std::size_t>(type)] : RCZLBGRewardEffect{};
}
