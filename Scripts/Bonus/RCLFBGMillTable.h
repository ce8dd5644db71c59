#pragma once
// The mill's scene data, read from the "mill" section of the Lucky Farm machine table:
//   "mill": {"segments": ["Coins_500", "FreeSpins_2", ...] (wheel order), "arrows": 4}
// Arrows stand three segments apart and a spin's scan wraps past the last segment only once,
// so every arrow must find its own segment: 3 x (arrows - 1) < segments. No more than four
// arrows can ever show (three extra at most).

#include "Bonus/RCLFBGRewardTypes.h"
#include "Slots/RCMachineTable.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

struct RCLFBGMillTable {
    static constexpr int MaxArrows = 4;

    std::vector<RCLFBGRewardTypes> segments;
    int arrows = 1;
};

// Throws RCMachineTableError naming the file, the field and its index.
RCLFBGMillTable ReadMillTable(const nlohmann::json& document, std::string_view fileName);
