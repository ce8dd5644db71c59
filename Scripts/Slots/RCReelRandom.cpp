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
}

RCSymbolType RCReelRandom::SmartRandomSymbol() const { return Pick(engine::Random::Range(0.0f, _totalChance)); }

RCSymbolType RCReelRandom::Pick(float r) const
{
    for (const RCSymbolPercent& entry : symbols) {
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
        const RCSymbolType t = SmartRandomSymbol();
        if (IsDeclaredSymbolType(t))
            ++counts[static_cast<std::size_t>(SymbolTypeIndex(t))];
    }
    for (int t = 0; t < RCSymbolTypeCount; ++t)
        if (counts[static_cast<std::size_t>(t)] > 0)
            DConsole::Log(std::string(SymbolTypeName(static_cast<RCSymbolType>(t))) + ": " +
                          std::to_string(counts[static_cast<std::size_t>(t)]));
}
