#pragma once
// The symbol kinds of a machine and their names, as tables and logs write them.

#include "Game/RCUtilities.h"

#include <cstdint>
#include <optional>
#include <string_view>

enum class RCSymbolType : std::int32_t {
    SymbolNone = 0,
    SymbolWild = 1,
    SymbolScatter = 2,
    Symbol_3 = 3,
    Symbol_4 = 4,
    Symbol_5 = 5,
    Symbol_6 = 6,
    Symbol_7 = 7,
    Symbol_8 = 8,
    Symbol_9 = 9,
    Symbol_10 = 10,
    Symbol_11 = 11,
    Symbol_12 = 12,
    Symbol_13 = 13,
};

template <> struct EnumCount<RCSymbolType> {
    static constexpr int value = 14;
};

inline constexpr int RCSymbolTypeCount = EnumCount<RCSymbolType>::value;

// "Symbol_7" for Symbol_7; "?" for a value outside the enumeration.
std::string_view SymbolTypeName(RCSymbolType type);
// The type of a name SymbolTypeName gives; nothing for any other text.
std::optional<RCSymbolType> ParseSymbolType(std::string_view name);

constexpr int SymbolTypeIndex(RCSymbolType type) { return static_cast<int>(type); }
constexpr bool IsDeclaredSymbolType(RCSymbolType type)
{
    return SymbolTypeIndex(type) >= 0 && SymbolTypeIndex(type) < RCSymbolTypeCount;
}
