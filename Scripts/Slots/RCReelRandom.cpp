/*
 * Draws symbol types for a column by weight. The constructor gathers the enabled entries, then
 * scans the first and last step of each slice and stores the type in _slices where both end on the
 * same entry. Later outcome draws look there first and scan through Pick for the Mixed slices.
 * RandomSymbol ignores the weights and draws from a separate stream.
 */
#include "Slots/RCReelRandom.h"

#include "Console/DConsole.h"

#include "engine/core/Random.h"

#include <array>
#include <stdexcept>
#include <string>

RCReelRandom::RCReelRandom(std::span<const RCSymbolPercent> percents, const RC2DBoolArray& enabled, int column)
{
    for (std::size_t i = 0; i < percents.size(); ++i) {
        if (!enabled(i, static_cast<std::size_t>(column)))
            continue;
        const RCSymbolPercent& entry = percents[i];
        symbols.push_back(entry);
        _totalChance += entry.percent;
        if (entry.percent > 0 && entry.type != RCSymbolType::SymbolNone)
            _fallback = entry.type;
    }
    // A scan's end only moves on as the step grows: a slice whose first and last steps end on
    // the same place ends there for every step between.
    static_assert(RCSymbolTypeCount < Mixed);
    constexpr std::uint32_t width = 1u << SliceShift;
    for (std::uint32_t slice = 0; slice < _slices.size(); ++slice) {
        const std::uint32_t first = slice * width, last = first + width - 1;
        // Places are compared, not types: two entries of one type may have another type between
        // them.
        _slices[slice] = PlaceAt(first) == PlaceAt(last) ? static_cast<std::uint8_t>(PickAt(first)) : Mixed;
    }
}

std::size_t RCReelRandom::PlaceAt(std::uint32_t u) const
{
    float r = engine::RandomStream::RangeAt(0.0f, _totalChance, u);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        // Subtracts in the same order as Pick, so both round alike and stop on the same entry.
        r -= symbols[i].percent;
        if (r <= 0 && symbols[i].type != RCSymbolType::SymbolNone)
            return i;
    }
    return symbols.size();
}

RCSymbolType RCReelRandom::Pick(float r) const
{
    for (const RCSymbolPercent& entry : symbols) {
        // With weights 10, 30 and 60, an r of 35 falls to 25 and then to -5, which picks the
        // second entry. A SymbolNone entry uses up its weight but cannot stop the scan.
        r -= entry.percent;
        if (r <= 0 && entry.type != RCSymbolType::SymbolNone)
            return entry.type;
    }
    return _fallback;
}

RCSymbolType RCReelRandom::RandomSymbol() const
{
    if (symbols.empty())
        throw std::out_of_range("a reel column without symbol entries has nothing to draw");
    return symbols[static_cast<std::size_t>(engine::Random::Looks().Range(0, static_cast<int>(symbols.size())))].type;
}

RCSymbolType RCReelRandom::TrueRandom() { return RCUtilities::RandomSymbolValue<RCSymbolType>(); }

void RCReelRandom::Test(int count) const
{
    std::array<int, RCSymbolTypeCount> counts{};
    for (int i = 0; i < count; ++i) {
        // Draws from the Main stream, so a run of this moves the outcomes drawn afterwards.
        const RCSymbolType t = SmartRandomSymbol();
        if (IsDeclaredSymbolType(t))
            ++counts[static_cast<std::size_t>(SymbolTypeIndex(t))];
    }
    for (int t = 0; t < RCSymbolTypeCount; ++t)
        if (counts[static_cast<std::size_t>(t)] > 0)
            DConsole::Log(std::string(SymbolTypeName(static_cast<RCSymbolType>(t))) + ": " +
                          std::to_string(counts[static_cast<std::size_t>(t)]));
}
