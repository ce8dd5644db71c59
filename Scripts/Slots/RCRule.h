#pragma once
// A symbol's pay rule: multipliers of the line bet by run length.

#include <cstddef>
#include <vector>

struct RCRule {
    // Element k pays a run of k + 1 symbols; longer runs pay the last element.
    std::vector<float> reward;
    // Carried with the data; the evaluation does not consult it.
    bool substitutesForWild = true;

    // 0 for no run or no rewards.
    float Win(int matchCount) const
    {
        if (matchCount < 1 || reward.empty())
            return 0;
        const auto last = static_cast<int>(reward.size());
        return reward[static_cast<std::size_t>((matchCount < last ? matchCount : last) - 1)];
    }
};
