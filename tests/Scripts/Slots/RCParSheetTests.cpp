/*
 * Checks the computed odds and returns of a machine against figures worked out by hand on tiny
 * tables. A helper builds a one-line machine as JSON and passes it through the real parser, so the
 * calculations get tables in the form the loader produces. ComputeParSheet is then checked for
 * line wins, bonus odds, return and deviation, and BonusDistribution for the outcomes of one given
 * scatter count. The weights are chosen to give simple cell odds such as one in four, which keeps
 * the expected values short formulas.
 */
#include "Slots/RCParSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using nlohmann::json;

// One line through the middle row, drawn from `percents`, paid by `symbols`; `extra` is merged in
// (a mill or graves section, a bet).
RCMachineTable Table(const json& symbols, const json& percents, const json& extra = json::object(), int row = 1)
{
    // With one line and a minimum bet of 1, the line bet equals the bet at step 1. maxStep 3
    // leaves steps 1 to 3 to test.
    json t = {{"lines", {{{"number", 1}, {"cells", {{0, row}, {1, row}, {2, row}, {3, row}, {4, row}}}}}},
              {"symbols", symbols},
              {"percents", percents},
              {"minBet", 1},
              {"maxStep", 3}};
    json enabled = json::array();
    // The loader wants one row per percents entry. Every entry is enabled in every column, so all
    // five columns share the same odds.
    for (std::size_t i = 0; i < percents.size(); ++i)
        enabled.push_back({true, true, true, true, true});
    t["symbolEnabled"] = enabled;
    // Merged last, so a key in `extra` replaces the default: {"minBet", 100} overrides the 1
    // above.
    t.update(extra);
    return ParseMachineTable(t.dump(), "Tiny.json");
}

// Entry i of the reward list pays a run of i + 1, so {0, 0, 0, 0, 10} pays only five in a row.
json Symbol(const char* type, json reward) { return {{"type", type}, {"reward", reward}}; }
json Weight(const char* type, double percent) { return {{"percent", percent}, {"type", type}}; }

// The chance of exactly k hits in n independent draws. tgamma(n + 1) is n!, so the quotients give
// n over k: Binomial(15, 3, 0.25) = 455 x 0.25^3 x 0.75^12, about 0.225.
double Binomial(int n, int k, double p)
{
    return std::tgamma(n + 1.0) / std::tgamma(k + 1.0) / std::tgamma(n - k + 1.0) * std::pow(p, k) * std::pow(1 - p, n - k);
}

TEST(RCParSheetTest, OneLineTwoSymbolsPayTheRunOddsTimesTheReward)
{
    // Symbol_3 comes up one time in four; its rule pays every run from the length its list
    // reaches on, so [0, 0, 2] pays any run of 3 or more.
    struct Case {
        json reward;
        double lineWin;
        double largest;
    };
    // A run starts at the first column, so a run of at least k has the chance (1/4)^k: 1/1024 for
    // five, 1/64 for three, 1/16 for two, each times its reward.
    const Case cases[] = {
        {{0, 0, 0, 0, 10}, 10.0 / 1024, 10},
        {{0, 0, 2}, 2.0 / 64, 2},
        {{0, 1}, 1.0 / 16, 1},
    };
    for (const Case& c : cases) {
        const RCParSheet sheet = ComputeParSheet(
            Table({Symbol("Symbol_3", c.reward), Symbol("Symbol_4", {0})}, {Weight("Symbol_3", 1), Weight("Symbol_4", 3)}),
            "Tiny.json");
        SCOPED_TRACE(c.reward.dump());
        EXPECT_NEAR(sheet.lineWin, c.lineWin, 1e-12);
        EXPECT_NEAR(sheet.Return(1), c.lineWin, 1e-12) << "one line: the line bet is the bet";
        EXPECT_DOUBLE_EQ(sheet.largestLineWin, c.largest);
        // A single pay: the win is `largest` with probability lineWin / largest.
        const double p = c.lineWin / c.largest;
        // A win of L with chance p and 0 otherwise has the variance L^2 x p x (1 - p). The first
        // case gives 10 x sqrt(1/1024 x 1023/1024), about 0.31.
        EXPECT_NEAR(sheet.Deviation(1), c.largest * std::sqrt(p * (1 - p)), 1e-9);
        // No scatter can be drawn from this table, so the bonus figures must be exactly 0.
        EXPECT_EQ(sheet.bonusProbability(), 0);
        EXPECT_EQ(sheet.bonusCoins, 0);
    }
}

TEST(RCParSheetTest, WildsTakeTheTypeOfTheFirstOrdinarySymbolAndAllWildRunsPayTheWild)
{
    // Each cell is Symbol_3 or wild half the time, so 32 of 1024 lines hold nothing else. One of
    // those is all wild, which leaves 31: (248 + 100) / 1024, about 0.34.
    const RCParSheet sheet = ComputeParSheet(
        Table({Symbol("Symbol_3", {0, 0, 0, 0, 8}), Symbol("Symbol_4", {0}), Symbol("SymbolWild", {0, 0, 0, 0, 100})},
              {Weight("Symbol_3", 1), Weight("SymbolWild", 1), Weight("Symbol_4", 2)}),
        "Tiny.json");
    // Five of {Symbol_3, wild} with at least one Symbol_3 pay 8; five wilds pay 100.
    EXPECT_NEAR(sheet.lineWin, (8.0 * 31 + 100) / 1024, 1e-12);
    EXPECT_DOUBLE_EQ(sheet.largestLineWin, 100);
}

TEST(RCParSheetTest, AScatterOnlyTablePaysTheRubyCrownAwardByTheBinomialScatterCount)
{
    const RCParSheet sheet = ComputeParSheet(
        Table({Symbol("Symbol_3", {0}), Symbol("SymbolScatter", json::array())},
              {Weight("Symbol_3", 3), Weight("SymbolScatter", 1)}, {{"minBet", 100}}),
        "Tiny.json");
    const double p = 0.25;
    // Scatters count anywhere on the 5 x 3 grid, hence 15 draws and no line.
    const double p3 = Binomial(15, 3, p), p4 = Binomial(15, 4, p);
    // Five or more scatters share one award, so the third chance is whatever the counts 0 to 4
    // leave.
    const double p5 = 1 - Binomial(15, 0, p) - Binomial(15, 1, p) - Binomial(15, 2, p) - p3 - p4;
    EXPECT_NEAR(sheet.bonuses[0].probability, p3, 1e-12);
    EXPECT_NEAR(sheet.bonuses[1].probability, p4, 1e-12);
    EXPECT_NEAR(sheet.bonuses[2].probability, p5, 1e-12);
    // 0.25^15 is about 9.3e-10, so the tolerance has to be far tighter than the 1e-12 used above
    // to mean anything.
    EXPECT_NEAR(sheet.scatterCount[15], std::pow(p, 15), 1e-20);
    EXPECT_DOUBLE_EQ(sheet.bonuses[1].freeSpins, 12);
    const double coins = 1000 * p3 + 2500 * p4 + 5000 * p5;
    // The mean of the squared award. Less the square of the mean it gives the variance, whose root
    // is divided by the bet in the deviation check below.
    const double square = 1000.0 * 1000 * p3 + 2500.0 * 2500 * p4 + 5000.0 * 5000 * p5;
    EXPECT_NEAR(sheet.bonusCoins, coins, 1e-9);
    EXPECT_EQ(sheet.lineWin, 0);
    EXPECT_EQ(sheet.freeGameWin, 0) << "free spins of a table that pays no line win nothing";
    for (int step = 1; step <= 3; ++step) {
        EXPECT_NEAR(sheet.Return(step), coins / (100.0 * step), 1e-12) << "fixed coins weigh less at higher bets";
        EXPECT_NEAR(sheet.Deviation(step), std::sqrt(square - coins * coins) / (100.0 * step), 1e-9);
    }
    EXPECT_DOUBLE_EQ(sheet.gambleWinChance, 0.5) << "house Three to Queen against any card of the deck";
}

TEST(RCParSheetTest, AOneSegmentMillPaysItsSegmentOnEverySpin)
{
    // Symbol_3 one time in four pays 10 for five on the line, so one free spin is worth 10 / 1024.
    const double spinWin = 10.0 / 1024;
    struct Case {
        const char* segment;
        double coins;
        int freeSpins;
        int multiplier;
        bool expandWild;
    };
    // Three scatters: three mill spins and five free spins to start, the multiplier at 1.
    const Case cases[] = {
        {"Coins_500", 1500, 5, 1, false},
        {"FreeSpins_2", 0, 11, 1, false},
        {"Multiplier_1", 0, 5, 4, false},
        {"MillArrow_1", 0, 5, 1, false},
        {"ExpandWild", 0, 5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        // The weights add up to 4, so Symbol_3 stays at one in four and spinWin holds even with a
        // scatter in the table.
        const RCMachineTable table =
            Table({Symbol("Symbol_3", {0, 0, 0, 0, 10}), Symbol("Symbol_4", {0}), Symbol("SymbolScatter", json::array())},
                  {Weight("Symbol_3", 1), Weight("Symbol_4", 2.9), Weight("SymbolScatter", 0.1)},
                  {{"mill", {{"segments", {c.segment}}, {"arrows", 1}}}});
        // The mill section is what makes this table a LuckyFarm one; the bonus rules tested here
        // depend on it.
        ASSERT_EQ(ThemeOf(table), RCMachineTheme::LuckyFarm);
        const RCBonusDistribution d = BonusDistribution(table, 3, "Tiny.json");
        ASSERT_EQ(d.outcomes.size(), 1u);
        EXPECT_DOUBLE_EQ(d.outcomes[0].probability, 1);
        EXPECT_EQ(d.outcomes[0].coins, c.coins);
        EXPECT_EQ(d.outcomes[0].freeSpins, c.freeSpins);
        EXPECT_EQ(d.outcomes[0].multiplier, c.multiplier);
        EXPECT_EQ(d.outcomes[0].expandWild, c.expandWild);
        if (!c.expandWild) {
            const RCParSheet sheet = ComputeParSheet(table, "Tiny.json");
            const double symbol = 1.0 / 4;
            EXPECT_NEAR(sheet.lineWin, 10 * std::pow(symbol, 5), 1e-12);
            // Free spins x factor x win per spin, for example 11 x FreeGameFactor(1) x 10 / 1024.
            // The factor comes from the code under test, so its own value is not checked here.
            EXPECT_NEAR(sheet.bonuses[0].freeGameWin, c.freeSpins * FreeGameFactor(c.multiplier) * spinWin, 1e-9);
        }
    }
    // Five scatters: five spins and ten free spins.
    const RCMachineTable five = Table({Symbol("Symbol_3", {0}), Symbol("SymbolScatter", json::array())},
                                      {Weight("Symbol_3", 1), Weight("SymbolScatter", 1)},
                                      {{"mill", {{"segments", {"Coins_1000"}}, {"arrows", 1}}}});
    // Seven scatters are treated like five: 5 spins x 1000 coins and ten free spins.
    const RCBonusDistribution d = BonusDistribution(five, 7, "Tiny.json");
    ASSERT_EQ(d.outcomes.size(), 1u);
    EXPECT_EQ(d.outcomes[0].coins, 5000);
    EXPECT_EQ(d.outcomes[0].freeSpins, 10);
}

TEST(RCParSheetTest, TheExpandingWildMakesEveryCellOfItsColumnWild)
{
    RCSymbolGrid grid;
    for (auto& t : grid.types)
        t = RCSymbolType::Symbol_3;
    // Column 0 gets one wild, column 1 two and column 2 none, so the checks cover both a column
    // that changes and one that must not.
    grid[{0, 0}] = RCSymbolType::SymbolWild;
    grid[{0, 2}] = RCSymbolType::Symbol_5;
    grid[{1, 0}] = RCSymbolType::SymbolWild;
    grid[{1, 1}] = RCSymbolType::SymbolWild;
    grid[{2, 2}] = RCSymbolType::SymbolScatter;
    ExpandWildsOnGrid(grid);
    for (int row = 0; row < 3; ++row) {
        // The inner parentheses are needed: without them the macro would split its arguments at
        // the comma inside the braces.
        EXPECT_EQ((grid[{0, row}]), RCSymbolType::SymbolWild);
        EXPECT_EQ((grid[{1, row}]), RCSymbolType::SymbolWild);
    }
    EXPECT_EQ((grid[{2, 2}]), RCSymbolType::SymbolScatter) << "a column without a wild keeps its cells";
    EXPECT_EQ((grid[{2, 1}]), RCSymbolType::Symbol_3);

    // A line along the bottom row: a column's cell is wild when any of its three cells was.
    const RCMachineTable table =
        Table({Symbol("Symbol_3", {0, 0, 0, 0, 8}), Symbol("Symbol_4", {0}), Symbol("SymbolWild", {0, 0, 0, 0, 100}),
               Symbol("SymbolScatter", json::array())},
              {Weight("Symbol_3", 1), Weight("SymbolWild", 1), Weight("Symbol_4", 1.75), Weight("SymbolScatter", 0.25)},
              {{"mill", {{"segments", {"ExpandWild"}}, {"arrows", 1}}}}, 0);
    const RCParSheet sheet = ComputeParSheet(table, "Tiny.json");
    const double w = 1.0 / 4, s = 1.0 / 4;
    // At least one wild among the column's three cells: 1 - (3/4)^3 = 37/64, against 1/4 for a
    // single cell.
    const double wildTop = 1 - std::pow(1 - w, 3);
    // Without a wild in the column the cell keeps its own symbol.
    const double symbolTop = std::pow(1 - w, 2) * s;
    // Lines of Symbol_3 and wilds pay 8, less the all-wild ones, which pay 100. That is about 7.48
    // line bets a spin, against about 0.34 without expansion in the next check.
    EXPECT_NEAR(sheet.expandFreeSpinWin,
                8 * (std::pow(wildTop + symbolTop, 5) - std::pow(wildTop, 5)) + 100 * std::pow(wildTop, 5), 1e-12);
    EXPECT_NEAR(sheet.freeSpinWin, 8 * (std::pow(w + s, 5) - std::pow(w, 5)) + 100 * std::pow(w, 5), 1e-12);
}

TEST(RCParSheetTest, GravesOpenedAtRandomAreAUniformSetOfGraves)
{
    // Grave 0 has one hand of two labels, grave 1 two hands of one label each; each label of a
    // grave comes up one time in two.
    const RCMachineTable table = Table({Symbol("Symbol_3", {0}), Symbol("SymbolScatter", json::array())},
                                       {Weight("Symbol_3", 1), Weight("SymbolScatter", 1)},
                                       {{"graves", json::parse(R"([[["Coins_500", "Multiplier_1"]], [["FreeSpins_3"], ["Coins_2000"]]])")}});
    // Three scatters give three picks; with only two graves both are opened.
    const RCParSheet sheet = ComputeParSheet(table, "Tiny.json");
    EXPECT_FALSE(sheet.notes.empty()) << "a short graves table is said on the sheet";
    const RCBonusDistribution d = BonusDistribution(table, 3, "Tiny.json");
    double coins = 0, spins = 0, multiplier = 0, total = 0;
    for (const RCBonusOutcome& o : d.outcomes) {
        total += o.probability;
        coins += o.probability * o.coins;
        spins += o.probability * o.freeSpins;
        multiplier += o.probability * o.multiplier;
    }
    // The chances must still add up to 1 when there are more picks than graves.
    EXPECT_NEAR(total, 1, 1e-12);
    // Each grave is opened once and yields one of its two labels: 250 + 1000 = 1250 coins on
    // average.
    EXPECT_NEAR(coins, 0.5 * 500 + 0.5 * 2000, 1e-9);
    EXPECT_NEAR(spins, 5 + 0.5 * 3, 1e-9) << "the bonus starts at five free spins";
    EXPECT_NEAR(multiplier, 1 + 0.5, 1e-9) << "the free games run at the steps won + 1";
}

TEST(RCParSheetTest, ABrokenMillIsNamedWithTheFile)
{
    // Built outside the try block: the parser accepts the unknown segment, and the refusal has to
    // come from ComputeParSheet. json::array is spelled out because braces around a single json
    // value can be read as that value instead of a list of one.
    const RCMachineTable table = Table(json::array({Symbol("Symbol_3", {0})}), json::array({Weight("Symbol_3", 1)}),
                                       {{"mill", {{"segments", {"Coins_5"}}, {"arrows", 1}}}});
    try {
        ComputeParSheet(table, "Tiny.json");
        FAIL() << "an unknown segment loaded";
    } catch (const RCMachineTableError& e) {
        EXPECT_NE(std::string(e.what()).find("Tiny.json: mill.segments[0]"), std::string::npos) << e.what();
    }
}

} // namespace
