#pragma once
// One reel column's distribution: the entries of the machine's weight table that the column
// enables, in table order, and their total weight. The outcome draw goes through a table by the
// top bits of the float draw's step: the scan's result only grows with the step, so a slice of
// steps that starts and ends on one entry is that entry throughout, and only the few slices that
// hold a boundary run the scan. Same draws, same results as the scan alone.

#include "Slots/RCSymbolData.h"
#include "Slots/RCSymbolType.h"

#include "engine/core/Random.h"

#include <array>
#include <cstdint>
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
    RCSymbolType SmartRandomSymbol() const { return Draw(engine::Random::Main()); }
    // The outcome draw from `stream`.
    RCSymbolType Draw(engine::RandomStream& stream) const { return DrawAt(stream.Step()); }
    // The outcome draw for a float draw's step u: Pick of the range's value at u.
    RCSymbolType DrawAt(std::uint32_t u) const
    {
        const std::uint8_t entry = _slices[u >> SliceShift];
        if (entry != Mixed) [[likely]]
            return static_cast<RCSymbolType>(entry);
        return PickAt(u);
    }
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
    static constexpr int SliceBits = 10;
    static constexpr int SliceShift = 24 - SliceBits;
    static constexpr std::uint8_t Mixed = 0xFF;

    RCSymbolType PickAt(std::uint32_t u) const { return Pick(engine::RandomStream::RangeAt(0.0f, _totalChance, u)); }
    // Where the scan of step u ends: an entry's place, or the count for the fallback.
    std::size_t PlaceAt(std::uint32_t u) const;

    float _totalChance = 0;
    // The last entry that can end the scan with a positive weight: what a draw rounded past the
    // end falls to.
    RCSymbolType _fallback = RCSymbolType::SymbolNone;
    // By the top SliceBits of a step: the type every step of the slice draws, or Mixed.
    std::array<std::uint8_t, 1u << SliceBits> _slices{};
};
