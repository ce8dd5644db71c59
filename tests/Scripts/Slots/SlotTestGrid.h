#pragma once
// Grids and pay tables written the way a player reads the reels.

#include "Slots/RCGridEvaluator.h"
#include "Slots/RCSymbolGrid.h"
#include "Slots/RCSymbolType.h"

#include <sstream>
#include <stdexcept>
#include <string>

// A = Symbol_3, B = Symbol_4, C = Symbol_5, W = wild, S = scatter, _ = a blank view.
inline RCSymbolType SlotLetter(char c)
{
    switch (c) {
    case 'A': return RCSymbolType::Symbol_3;
    case 'B': return RCSymbolType::Symbol_4;
    case 'C': return RCSymbolType::Symbol_5;
    case 'W': return RCSymbolType::SymbolWild;
    case 'S': return RCSymbolType::SymbolScatter;
    case '_': return RCSymbolType::SymbolNone;
    }
    throw std::invalid_argument(std::string("no symbol letter ") + c);
}

// Rows as seen on screen, top row first: "A A B C W".
inline RCSymbolGrid GridOf(const std::string& top, const std::string& middle, const std::string& bottom)
{
    RCSymbolGrid grid;
    const std::string rows[] = {bottom, middle, top};
    for (int row = 0; row < ReelRows; ++row) {
        std::istringstream in(rows[row]);
        for (int column = 0; column < ReelColumns; ++column) {
            char c = 0;
            in >> c;
            grid[{column, row}] = SlotLetter(c);
        }
    }
    return grid;
}
