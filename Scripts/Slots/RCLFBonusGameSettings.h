#pragma once
// How a Lucky Farm scatter bonus starts: mill spins, extra mill arrows and free spins.

#include <cstdint>

struct RCLFBonusGameSettings {
    std::int32_t spins = 0;
    std::int32_t arrows = 0;
    std::int32_t freeSpins = 0;

    constexpr RCLFBonusGameSettings() = default;
    constexpr RCLFBonusGameSettings(std::int32_t spins_, std::int32_t arrows_, std::int32_t freeSpins_)
        : spins(spins_), arrows(arrows_), freeSpins(freeSpins_) { }

    static constexpr RCLFBonusGameSettings Zero() { return {}; }

    constexpr bool operator==(const RCLFBonusGameSettings&) const = default;
};
