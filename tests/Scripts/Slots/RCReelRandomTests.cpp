#include "Slots/RCReelRandom.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace {

using T = RCSymbolType;

// Wraps plain nested lists as the table type. The outer index is the weight entry and the inner
// one the column, so {true, false} enables an entry for column 0 only.
RC2DBoolArray Enabled(std::vector<std::vector<bool>> rows)
{
    RC2DBoolArray table;
    for (auto& row : rows)
        table.l0.push_back({std::move(row)});
    return table;
}

// Only types that were drawn get a key, so the size of the map tells how many different symbols
// came out, and at() throws for one that never did.
std::map<T, int> Draws(const RCReelRandom& random, int count, bool weighted)
{
    std::map<T, int> counts;
    for (int i = 0; i < count; ++i)
        ++counts[weighted ? random.SmartRandomSymbol() : random.RandomSymbol()];
    return counts;
}

class RCReelRandomTest : public ::testing::Test {
protected:
    // The fixed seed makes the counted shares the same on each run, so the tolerances cannot fail
    // by chance.
    void SetUp() override { engine::Random::InitState(77); }

    const std::vector<RCSymbolPercent> percents{
        {50, T::Symbol_3}, {30, T::Symbol_4}, {15, T::Symbol_5}, {5, T::SymbolWild}};
    // Column 0 takes every entry; column 1 leaves out Symbol_4 and the wild.
    const RC2DBoolArray enabled = Enabled({{true, true}, {true, false}, {true, true}, {true, false}});
};

} // namespace

TEST_F(RCReelRandomTest, ColumnTakesItsEnabledEntriesInTableOrder)
{
    const RCReelRandom column1(percents, enabled, 1);
    ASSERT_EQ(column1.symbols.size(), 2u);
    EXPECT_EQ(column1.symbols[0].type, T::Symbol_3);
    EXPECT_EQ(column1.symbols[1].type, T::Symbol_5);
    // The total covers the column's own entries only: 50 + 15 = 65, not 100.
    EXPECT_FLOAT_EQ(column1.totalChance(), 65);
    EXPECT_FLOAT_EQ(RCReelRandom(percents, enabled, 0).totalChance(), 100);
}

TEST_F(RCReelRandomTest, WeightedDrawFollowsTheWeightsOfTheColumn)
{
    constexpr int n = 200000;
    const auto all = Draws(RCReelRandom(percents, enabled, 0), n, true);
    EXPECT_NEAR(all.at(T::Symbol_3) / double(n), 0.50, 0.01);
    EXPECT_NEAR(all.at(T::Symbol_4) / double(n), 0.30, 0.01);
    EXPECT_NEAR(all.at(T::Symbol_5) / double(n), 0.15, 0.01);
    EXPECT_NEAR(all.at(T::SymbolWild) / double(n), 0.05, 0.005);

    // Disabled entries never come out; the others share the column's total.
    const auto some = Draws(RCReelRandom(percents, enabled, 1), n, true);
    EXPECT_EQ(some.size(), 2u);
    EXPECT_NEAR(some.at(T::Symbol_3) / double(n), 50.0 / 65.0, 0.01);
}

TEST_F(RCReelRandomTest, BlurDrawIsUniformOverTheColumnsEntries)
{
    constexpr int n = 100000;
    const auto counts = Draws(RCReelRandom(percents, enabled, 0), n, false);
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [type, count] : counts)
        EXPECT_NEAR(count / double(n), 0.25, 0.01) << SymbolTypeName(type);

    // With no entry enabled the column can still be built; the error comes at the draw.
    const RCReelRandom empty(percents, Enabled({{false}, {false}, {false}, {false}}), 0);
    EXPECT_THROW(empty.RandomSymbol(), std::out_of_range);
}

TEST_F(RCReelRandomTest, ScanEdges)
{
    const RCReelRandom column(percents, enabled, 0);
    // r lands on an entry's upper end: that entry, not the next.
    EXPECT_EQ(column.Pick(0), T::Symbol_3);
    EXPECT_EQ(column.Pick(50), T::Symbol_3);
    EXPECT_EQ(column.Pick(50.01f), T::Symbol_4);
    EXPECT_EQ(column.Pick(100), T::SymbolWild);
    // Carried past the end by rounding: the last entry, never a blank cell.
    EXPECT_EQ(column.Pick(100.0001f), T::SymbolWild);

    // Weights of 0 everywhere: the first entry, as r is 0.
    const std::vector<RCSymbolPercent> zeros{{0, T::Symbol_4}, {0, T::Symbol_5}};
    const RCReelRandom flat(zeros, Enabled({{true}, {true}}), 0);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(flat.SmartRandomSymbol(), T::Symbol_4);

    // A SymbolNone entry never ends the scan; past the end the last positive real entry stands in.
    const std::vector<RCSymbolPercent> withNone{{10, T::Symbol_3}, {10, T::SymbolNone}, {10, T::Symbol_5}, {0, T::Symbol_6}};
    const RCReelRandom none(withNone, Enabled({{true}, {true}, {true}, {true}}), 0);
    // 15 is past the first entry's 10, and the blank entry is passed over. 31 lies beyond the sum
    // of 30, and Symbol_6 cannot stand in because its weight is 0.
    EXPECT_EQ(none.Pick(15), T::Symbol_5);
    EXPECT_EQ(none.Pick(31), T::Symbol_5);
}

TEST_F(RCReelRandomTest, TablesTooSmallForTheColumnThrow)
{
    // Three flag rows for four weights are too few, and so are rows of two flags for column 2.
    EXPECT_THROW(RCReelRandom(percents, Enabled({{true}, {true}, {true}}), 0), std::out_of_range);
    EXPECT_THROW(RCReelRandom(percents, enabled, 2), std::out_of_range);
}

TEST_F(RCReelRandomTest, TrueRandomCoversEveryTypeButNone)
{
    std::map<T, int> counts;
    for (int i = 0; i < 5000; ++i)
        ++counts[RCReelRandom::TrueRandom()];
    // With 5000 draws over 13 types, each is expected about 385 times, so a missing one means it
    // cannot be drawn.
    EXPECT_EQ(counts.size(), 13u);
    EXPECT_EQ(counts.count(T::SymbolNone), 0u);
}

// The table by slices of steps gives what the scan gives for every step, with blank entries that
// hand their share on, weights of 0, fractions that round and the fallback past the end.
TEST_F(RCReelRandomTest, TheSliceTableDrawsWhatTheScanDrawsAtEveryStep)
{
    const std::vector<RCSymbolPercent> odd{{2.4f, T::SymbolWild}, {0.0f, T::Symbol_3}, {13.7f, T::SymbolNone},
                                           {0.3f, T::Symbol_4},   {15, T::Symbol_5},   {2.3f, T::SymbolScatter},
                                           {0.1f, T::SymbolNone}};
    const RCReelRandom column(odd, Enabled(std::vector<std::vector<bool>>(odd.size(), {true})), 0);
    for (const RCReelRandom& c : {column, RCReelRandom(percents, enabled, 0), RCReelRandom(percents, enabled, 1)})
        for (std::uint32_t u = 0; u <= engine::RandomStream::FloatSteps; u += (u % 16384 < 8 || u % 16384 > 16376) ? 1 : 61)
            ASSERT_EQ(c.DrawAt(u), c.Pick(engine::RandomStream::RangeAt(0.0f, c.totalChance(), u))) << "step " << u;
}
