#pragma once
// One mill spin's pay-out on plain data, for play-throughs and par sheets: the segments under the
// arrows in arrow order, arrow i over segment stop + 3 i (one wrap past the last segment), and a
// MillArrow_1 segment extending the same spin's scan by one arrow position. The mill component
// makes the same scan over its scene's segments.

#include "Bonus/RCLFBGMill.h"
#include "Bonus/RCLFBGMillTable.h"
#include "Bonus/RCLFBGRewardTypes.h"

#include <algorithm>
#include <cstdint>

// Calls pay(type) for every segment paid when arrow 0 stops over `stop` with `shown` arrows out.
template <class Pay> void MillScan(const RCLFBGMillTable& mill, int stop, int shown, Pay&& pay)
{
    const int count = static_cast<int>(mill.segments.size());
    int n = shown;
    for (int i = 0; i < n; ++i) {
        int k = stop + RCLFBGMill::ArrowSpacing * i;
        if (k > count - 1)
            k -= count;
        const RCLFBGRewardTypes type = mill.segments[static_cast<std::size_t>(k)];
        if (type == RCLFBGRewardTypes::MillArrow_1)
            n = std::min(n + 1, mill.arrows);
        pay(type);
    }
}

// What a paid segment adds to the bonus totals.
struct RCMillEffect {
    std::int32_t coins = 0;
    std::int32_t freeSpins = 0;
    std::int32_t multiplier = 0;
    std::int32_t millSpins = 0;
    std::int32_t millArrows = 0;
    bool expandWild = false;
};

constexpr RCMillEffect MillEffectOf(RCLFBGRewardTypes type)
{
    switch (type) {
    case RCLFBGRewardTypes::Coins_500: return {.coins = 500};
    case RCLFBGRewardTypes::Coins_1000: return {.coins = 1000};
    case RCLFBGRewardTypes::Coins_2000: return {.coins = 2000};
    case RCLFBGRewardTypes::Coins_3000: return {.coins = 3000};
    case RCLFBGRewardTypes::FreeSpins_2: return {.freeSpins = 2};
    case RCLFBGRewardTypes::FreeSpins_5: return {.freeSpins = 5};
    case RCLFBGRewardTypes::FreeSpins_10: return {.freeSpins = 10};
    case RCLFBGRewardTypes::Multiplier_1: return {.multiplier = 1};
    case RCLFBGRewardTypes::Multiplier_2: return {.multiplier = 2};
    case RCLFBGRewardTypes::MillSpins_1: return {.millSpins = 1};
    case RCLFBGRewardTypes::MillArrow_1: return {.millArrows = 1};
    case RCLFBGRewardTypes::ExpandWild: return {.expandWild = true};
    }
    return {};
}
