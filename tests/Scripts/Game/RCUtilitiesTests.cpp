/*
 * Checks the text helpers for money and time, the random symbol draw and the duration helper.
 * Money takes two steps: a MonetaryInfo laid out as in POSIX becomes a CurrencyCulture, which
 * turns an amount into text. FormatNumber takes no culture argument and uses the current one, so a
 * test must call SetCurrent before it. The other helpers depend on their arguments alone, apart
 * from the random draw, which is judged by counting many results.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Game/CurrencyCulture.h"
#include "Game/RCUtilities.h"

#include <clocale>
#include <locale.h>
#include <map>

namespace {

// The first value stands for no symbol, so a draw has three values to choose from.
enum class Fruit { None, Cherry, Lemon, Bell };

} // namespace

// A specialisation must be declared in a namespace that encloses the template, so the unnamed
// namespace is closed around it. The count includes None and has to grow with the enum.
template <> struct EnumCount<Fruit> {
    static constexpr int value = 4;
};

namespace {

using RCUtilitiesTest = GameTest;

// A German-style culture as glibc's de_DE describes its money.
CurrencyCulture German()
{
    MonetaryInfo de;
    de.currencySymbol = "\u20AC";
    de.decimalPoint = ",";
    de.thousandsSeparator = ".";
    // Each byte is the size of a digit group, counted from the decimal point leftwards.
    de.grouping = "\3\3";
    de.negativeSign = "-";
    de.positiveSymbolPrecedes = de.negativeSymbolPrecedes = 0;
    de.positiveSeparatedBySpace = de.negativeSeparatedBySpace = 1;
    de.positiveSignPosition = de.negativeSignPosition = 1;
    return CurrencyCulture::FromMonetary(de, "de_DE.UTF-8");
}

TEST_F(RCUtilitiesTest, FormatNumberFoldsThousandsIntoSuffixes)
{
    // The invariant culture's generic sign is left out: the coin icon says what the amount is.
    const struct {
        float value;
        const char* invariant;
        const char* german;
    } cases[] = {
        {0, "0", "0 \u20AC"},
        {5, "5", "5 \u20AC"},
        {2.5f, "3", "3 \u20AC"}, // halves away from zero
        {999, "999", "999 \u20AC"},
        {999.5f, "999.50", "999,50 \u20AC"},
        {1000, "1K", "1 \u20ACK"},
        {1500, "1.50K", "1,50 \u20ACK"},
        {2500, "2.50K", "2,50 \u20ACK"},
        {1234567, "1.23M", "1,23 \u20ACM"},
        {3e6f, "3M", "3 \u20ACM"},
        {1e9f, "1B", "1 \u20ACB"},
        {-5, "(5)", "-5 \u20AC"},
        {std::numeric_limits<float>::quiet_NaN(), "0", "0 \u20AC"},
    };
    for (const auto& c : cases) {
        // The current culture is shared state, so it is set anew before each of the two formats.
        CurrencyCulture::SetCurrent(CurrencyCulture::Invariant());
        EXPECT_EQ(RCUtilities::FormatNumber(c.value), c.invariant) << c.value;
        CurrencyCulture::SetCurrent(German());
        EXPECT_EQ(RCUtilities::FormatNumber(c.value), c.german) << c.value;
    }
    // The largest floats run out of suffixes gracefully instead of looping.
    CurrencyCulture::SetCurrent(CurrencyCulture::Invariant());
    // The largest float is about 3.4028e38, which is 340.28 times 1000 to the power of 12, so the
    // last suffix carries a number that is still below 1000.
    EXPECT_EQ(RCUtilities::FormatNumber(std::numeric_limits<float>::max()), "340.28U");
    // Dividing infinity by 1000 never makes it smaller, so a loop that waits for a value below
    // 1000 would not end.
    EXPECT_EQ(RCUtilities::FormatNumber(std::numeric_limits<float>::infinity()), "Infinityinf");
}

TEST_F(RCUtilitiesTest, CurrencyTextFollowsTheCultureLayout)
{
    const CurrencyCulture invariant = CurrencyCulture::Invariant();
    EXPECT_EQ(invariant.Format(1234.5, 2), "\u00A41,234.50");
    EXPECT_EQ(invariant.Format(-1234.5, 2), "(\u00A41,234.50)");
    EXPECT_EQ(invariant.Format(1234567.891, 0), "\u00A41,234,568");
    // 1.005f is stored as about 1.004999995, so it rounds down. The next case, 0.125, is exact in
    // binary and a true half, so it rounds away from zero to 0.13.
    EXPECT_EQ(invariant.Format(1.005f, 2), "\u00A41.00") << "the float's exact value is below the half";
    EXPECT_EQ(invariant.Format(0.125, 2), "\u00A40.13");
    EXPECT_EQ(invariant.Format(-0.001, 2), "\u00A40.00") << "rounds to zero: not negative";
    EXPECT_EQ(German().Format(-1234.5, 2), "-1.234,50 \u20AC");

    // The POSIX arrangements of sign, symbol and space.
    const struct {
        int precedes, space, position;
        const char* text;
    } layouts[] = {
        {1, 0, 1, "-$1.50"},  {1, 1, 1, "-$ 1.50"}, {1, 2, 1, "- $1.50"}, {0, 1, 1, "-1.50 $"},
        {0, 2, 1, "- 1.50$"}, {1, 0, 2, "$1.50-"},  {1, 1, 2, "$ 1.50-"}, {1, 2, 2, "$1.50 -"},
        {0, 1, 2, "1.50 $-"}, {1, 0, 0, "($1.50)"}, {0, 1, 0, "(1.50 $)"}, {1, 0, 3, "-$1.50"},
        {0, 1, 3, "1.50 -$"}, {1, 0, 4, "$-1.50"},  {1, 1, 4, "$- 1.50"}, {1, 2, 4, "$ -1.50"},
    };
    // Only the fields for negative amounts are varied, since the amount is -1.5. Position 0 gives
    // parentheses even though a minus sign is set, and a space value of 2 moves the space next to
    // the sign: 1, 2, 1 gives "- $1.50".
    for (const auto& l : layouts) {
        MonetaryInfo info;
        info.currencySymbol = "$";
        info.decimalPoint = ".";
        info.thousandsSeparator = ",";
        info.grouping = "\3";
        info.negativeSign = "-";
        info.negativeSymbolPrecedes = l.precedes;
        info.negativeSeparatedBySpace = l.space;
        info.negativeSignPosition = l.position;
        EXPECT_EQ(CurrencyCulture::FromMonetary(info, "x").Format(-1.5, 2), l.text)
            << l.precedes << l.space << l.position;
    }
}

TEST_F(RCUtilitiesTest, TheCLocaleAndUnknownLocalesGiveTheInvariantCulture)
{
    for (const char* name : {"", "C", "POSIX", "C.UTF-8", "zz_ZZ.UTF-8"})
        EXPECT_EQ(CurrencyCulture::FromLocale(name).Format(1234.5, 2), "\u00A41,234.50") << name;
}

TEST_F(RCUtilitiesTest, AnInstalledLocaleBringsItsOwnMoneyFormat)
{
    // Used just to find out whether the system has this locale; newlocale returns null if not. The
    // handle is freed at once, because FromLocale is given the name and not the handle.
    locale_t us = newlocale(LC_MONETARY_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
    if (!us)
        GTEST_SKIP() << "en_US.UTF-8 is not installed here";
    freelocale(us);
    EXPECT_EQ(CurrencyCulture::FromLocale("en_US.UTF-8").Format(-1234.5, 2), "-$1,234.50");
}

TEST_F(RCUtilitiesTest, TimeFormatShowsOnlyTheFieldsAskedFor)
{
    using P = RCTimeProperty;
    const P all = P::Hour | P::Minutes | P::Seconds;
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Fractions are cut off, so 59.9 shows 59,
    // and hours do not wrap at a day: 360000 / 3600 gives 100. Negative and NaN times count as
    // zero.
    const struct {
        float seconds;
        RCTimeProperty fields;
        const char* text;
    } cases[] = {
        {3725, all, "01:02:05"},
        {3725, P::Minutes | P::Seconds, "02:05"}, // the hour is dropped, not folded in
        {59, P::Hour | P::Minutes, "00:00"},
        {0, all, "00:00:00"},
        {-30, all, "00:00:00"},
        {59.9f, P::Seconds, "59"},
        {86399, all, "23:59:59"},
        {360000, P::Hour, "100"},
        {std::numeric_limits<float>::quiet_NaN(), all, "00:00:00"},
        {3725, static_cast<RCTimeProperty>(0), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RCUtilities::TimeFormat(c.seconds, c.fields), c.text) << c.seconds;
}

TEST_F(RCUtilitiesTest, RandomSymbolValueNeverDrawsTheFirstValue)
{
    std::map<Fruit, int> seen;
    // With three equally likely values, 600 draws give about 200 each. The limit of 150 lies more
    // than four standard deviations below that, so a fair draw very rarely fails.
    for (int i = 0; i < 600; ++i)
        ++seen[RCUtilities::RandomSymbolValue<Fruit>()];
    EXPECT_EQ(seen.count(Fruit::None), 0u);
    EXPECT_EQ(seen.size(), 3u);
    for (auto& [fruit, n] : seen)
        EXPECT_GT(n, 150) << static_cast<int>(fruit);
}

TEST_F(RCUtilitiesTest, CalculateDurationIsDistanceOverSpeed)
{
    // The distance is that of a 3-4-5 triangle, so 5 / 2 = 2.5.
    EXPECT_FLOAT_EQ(RCUtilities::CalculateDuration({0, 0, 0}, {3, 4, 0}, 2), 2.5f);
    EXPECT_FLOAT_EQ(RCUtilities::CalculateDuration({1, 1, 1}, {1, 1, 1}, 5), 0);
}

} // namespace
