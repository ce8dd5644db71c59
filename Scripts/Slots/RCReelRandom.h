#pragma once
// One reel column's distribution: the entries of the machine's weight table that the column
// enables, in table order, and their total weight.

#include "Slots/RCSymbolData.h"
#include "Slots/RCSymbolType.h"

#include <span>
#include <vector>

class RCReelRandom {
public:
    std::vector<RCSymbolPercent> symbols;

    RCReelRandom() = default;
    // Takes entry i of `percents` when enabled(i, column) is set. A table with fewer rows than
    // `percents` has entries, or a row without the column, throws.
    RCReelRandom(std::span<const RCSymbolPercent> percents, const RC2DBoolArray& enabled, int column);

    // The outcome draw: an entry with probability percent / total. A SymbolNone entry never
    // ends the scan. Never SymbolNone while the column has an entry of another type with a
    // positive weight: a draw that rounding carries past the last entry takes the last such
    // entry instead of leaving the cell blank.
    RCSymbolType SmartRandomSymbol() const;
    // The blur draw: any of the column's entries, each as likely, from the looks stream (it
    // never shifts an outcome draw). Throws on a column without entries.
    RCSymbolType RandomSymbol() const;
    // Any declared type but SymbolNone, whatever the column holds.
    static RCSymbolType TrueRandom();
    // Diagnostic: logs how often each type came out of `count` outcome draws.
    void Test(int count) const;

    // The scan of the outcome draw for a drawn r in [0, totalChance].
    RCSymbolType Pick(float r) const;

    float totalChance() const { return _totalChance; }

private:
    float _totalChance = 0;
    // The last entry that can end the scan with a positive weight: what a draw rounded past the
    // end falls to.
    RCSymbolType _fallback = RCSymbolType::SymbolNone;
};
