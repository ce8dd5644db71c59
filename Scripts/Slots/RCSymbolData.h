#pragma once
// What a machine's symbols are made of: one weight-table entry, the per-column enable table and
// the data of one symbol type (its look and its pay rule).

#include "Slots/RCRule.h"
#include "Slots/RCSymbolType.h"

#include "Game/FloatText.h"
#include "Game/RCUtilities.h"

#include "engine/core/Prefab.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

// One entry of a machine's master weight table. The weights are relative; they need not add up
// to 100.
struct RCSymbolPercent {
    float percent = 0;
    RCSymbolType type = RCSymbolType::SymbolNone;

    // "12.5, Symbol_7"
    std::string ToString() const { return FloatText(percent) + ", " + std::string(SymbolTypeName(type)); }
};

// A table of booleans, row by row; a reel reads it as [weight-table entry, column].
struct RC2DBoolArray {
    struct Row {
        std::vector<bool> l1;
    };
    std::vector<Row> l0;

    // Element r of row c; an index outside either array throws.
    std::vector<bool>::reference operator()(std::size_t c, std::size_t r) { return l0.at(c).l1.at(r); }
    bool operator()(std::size_t c, std::size_t r) const { return l0.at(c).l1.at(r); }
};

// One type's look and pay rule.
struct RCSymbolData {
    RCSymbolType type = RCSymbolType::SymbolNone;
    engine::Prefab particle;
    RCAnimationData animationData;
    std::shared_ptr<engine::Sprite> sprite;
    RCRule rule;
};
