#pragma once
// One payline: its number, its overlay sprite and its cells in evaluation order.

#include "Slots/RCCell.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Sprite;
}

struct RCLine {
    // From 1.
    int number = 0;
    std::shared_ptr<engine::Sprite> sprite;
    // Normally one cell per column, left to right.
    std::vector<RCCell> line;

    int count() const { return static_cast<int>(line.size()); }
    RCCell& operator[](int index) { return line.at(static_cast<std::size_t>(index)); }
    const RCCell& operator[](int index) const { return line.at(static_cast<std::size_t>(index)); }
};
