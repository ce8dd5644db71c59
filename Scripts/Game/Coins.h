#pragma once
// Coin amounts: whole coins, exact in a 64-bit integer. Every amount the game keeps, stakes,
// wins or pays is a Coins; floats appear only where a number is shown or where the save file
// keeps its single-precision copy for its readers.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

using Coins = std::int64_t;

// The most coins a bank may hold: far above anything play reaches, and low enough that a win
// of a whole top bet times the highest pay cannot overflow on its way there.
inline constexpr Coins MaxCoins = Coins{1} << 53;

// `a + b` kept within 0..MaxCoins.
constexpr Coins AddCoinsCapped(Coins a, Coins b)
{
    const Coins sum = (b > 0 && a > MaxCoins - b) ? MaxCoins : a + b;
    return sum < 0 ? 0 : (sum > MaxCoins ? MaxCoins : sum);
}

// A line's pay (a multiple of the line bet, as the machine table gives it) in coins: rounded to
// the nearest coin, so the tables' whole-number pays come out exact.
inline Coins PayCoins(double pay, Coins lineBet)
{
    const double coins = std::round(pay * static_cast<double>(lineBet));
    return coins >= static_cast<double>(MaxCoins) ? MaxCoins : (coins > 0 ? static_cast<Coins>(coins) : 0);
}

// A single-precision amount (the save file's copy, a count-up's value) as whole coins: not a
// number reads as 0, the rest is rounded and kept within 0..MaxCoins.
inline Coins CoinsFromFloat(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= static_cast<double>(MaxCoins))
        return MaxCoins;
    return static_cast<Coins>(std::llround(value));
}

// True when `saved` is what a single-precision field holds for `exact`: the exact copy beside
// the save belongs to the record.
inline bool CoinsAgree(Coins exact, float saved) { return static_cast<float>(exact) == saved; }

inline std::string CoinsText(Coins coins) { return std::to_string(coins); }
// Digits in groups of three with blanks between ("12 500"), as the store writes its packs.
inline std::string GroupedCoinsText(Coins coins)
{
    std::string digits = std::to_string(coins < 0 ? 0 : coins);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), " ");
    return digits;
}
