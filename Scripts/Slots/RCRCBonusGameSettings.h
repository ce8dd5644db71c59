#pragma once
// What a Ruby Crown scatter bonus awards: free spins, coins paid when its alert is collected,
// and the multiplier of the free-spin wins.

#include "Game/Coins.h"

#include <cstdint>

struct RCRCBonusGameSettings {
    std::int32_t freeSpins = 0;
    Coins coins = 0;
    std::int32_t multiplier = 0;

    constexpr RCRCBonusGameSettings() = default;
    constexpr RCRCBonusGameSettings(std::int32_t freeSpins_, Coins coins_, std::int32_t multiplier_)
        : freeSpins(freeSpins_), coins(coins_), multiplier(multiplier_) { }

    static constexpr RCRCBonusGameSettings Zero() { return {}; }

    constexpr bool operator==(const RCRCBonusGameSettings&) const = default;
};
