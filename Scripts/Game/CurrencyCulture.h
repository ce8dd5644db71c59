#pragma once
// How a culture writes an amount of money with a fixed number of decimals (the "C0" and "C2"
// currency formats). The current culture comes from the process locale (LC_ALL, LC_MONETARY,
// then LANG); the C and POSIX locales, and locales the system does not have, give the invariant
// culture: "¤1,234.50", negative "(¤1,234.50)". Tests pin the culture with `SetCurrent`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The monetary part of a POSIX locale, as localeconv or nl_langinfo report it.
struct MonetaryInfo {
    std::string currencySymbol;
    std::string decimalPoint;
    std::string thousandsSeparator;
    std::string grouping; // bytes: group sizes from the decimal point leftwards
    std::string positiveSign;
    std::string negativeSign;
    int positiveSymbolPrecedes = 1, negativeSymbolPrecedes = 1;
    int positiveSeparatedBySpace = 0, negativeSeparatedBySpace = 0;
    int positiveSignPosition = 1, negativeSignPosition = 1;
};

class CurrencyCulture {
public:
    // How the sign, the symbol and the amount line up (the POSIX rules).
    struct Layout {
        bool symbolPrecedes = true;
        int separatedBySpace = 0; // 0 none, 1 between symbol and amount, 2 between sign and what it touches
        int signPosition = 1;     // 0 parentheses, 1 sign first, 2 sign last, 3 sign before symbol, 4 after
        std::string sign;
    };

    std::string name; // empty for the invariant culture
    std::string symbol = "\u00A4";
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    // From the decimal point leftwards; the last size repeats, a last size of 0 stops grouping.
    std::vector<int> groupSizes = {3};
    Layout positive{true, 0, 1, ""};
    Layout negative{true, 0, 0, ""};

    static CurrencyCulture Invariant();
    static CurrencyCulture FromMonetary(const MonetaryInfo& info, std::string name);
    // The named POSIX locale, or the invariant culture when it is C, POSIX or missing.
    static CurrencyCulture FromLocale(std::string_view localeName);
    // The locale name the process environment selects for money.
    static std::string EnvironmentLocaleName();

    // The culture in use: pinned by SetCurrent, else taken from the environment once.
    static const CurrencyCulture& Current();
    static void SetCurrent(std::optional<CurrencyCulture> culture);

    // The sign of "some currency", which the invariant culture (and any locale without a
    // currency of its own) writes.
    static constexpr std::string_view GenericSymbol = "\u00A4";

    // `value` rounded half away from zero to `decimals` places, as this culture writes money.
    std::string Format(double value, int decimals) const;
    // As Format, but a generic currency sign is left out: next to a coin icon it reads as a
    // missing glyph, not as money ("1,234.50" rather than "¤1,234.50").
    std::string FormatWithoutGenericSymbol(double value, int decimals) const;

private:
    std::string Format(double value, int decimals, const std::string& shownSymbol) const;
};
