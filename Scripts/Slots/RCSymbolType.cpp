/*
 * Maps symbol types to their names and back through one table whose positions are the
 * enumeration's values, so a name and its type agree in both directions.
 */
#include "Slots/RCSymbolType.h"

#include <array>

namespace {
constexpr std::array<std::string_view, RCSymbolTypeCount> names{
    "SymbolNone", "SymbolWild", "SymbolScatter", "Symbol_3",  "Symbol_4",  "Symbol_5",  "Symbol_6",
    "Symbol_7",   "Symbol_8",   "Symbol_9",      "Symbol_10", "Symbol_11", "Symbol_12", "Symbol_13",
};
} // namespace

std::string_view SymbolTypeName(RCSymbolType type)
{
    if (IsDeclaredSymbolType(type))
        return names[static_cast<std::size_t>(SymbolTypeIndex(type))];
    return "?";
}

// Compares the whole text, case included: "Symbol_7" gives the type with value 7, "symbol_7" gives
// nothing.
std::optional<RCSymbolType> ParseSymbolType(std::string_view name)
{
    for (int i = 0; i < RCSymbolTypeCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name)
            return static_cast<RCSymbolType>(i);
    return std::nullopt;
}
