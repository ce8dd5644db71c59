#pragma once
// The run builder: one payline's run of matching symbols, grown cell by cell from the left.

#include "Slots/RCSymbolType.h"

struct RCRun {
    RCSymbolType type = RCSymbolType::SymbolNone;
    int count = 0;

    // Takes the next cell's type; false ends the run. Wilds at the start take the type of the
    // first ordinary symbol after them, wilds inside count for the run's type. A scatter, a
    // different ordinary symbol or a blank cell ends it: a blank pays nothing, whatever the
    // view showed before it was blanked.
    constexpr bool Add(RCSymbolType t)
    {
        if (t == RCSymbolType::SymbolScatter || t == RCSymbolType::SymbolNone)
            return false;
        if (count == 0 || type == RCSymbolType::SymbolWild) {
            type = t;
            ++count;
            return true;
        }
        if (t != RCSymbolType::SymbolWild && t != type)
            return false;
        ++count;
        return true;
    }
};
