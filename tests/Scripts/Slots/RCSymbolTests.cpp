/*
 * Pins down the small value types of the slots: symbol names, cell arithmetic and the tables that
 * designers fill in. All checks work on plain values, with no engine fixture or frames.
 */
#include "Slots/RCCell.h"
#include "Slots/RCSymbolData.h"
#include "Slots/RCSymbolType.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(RCSymbolTypeTest, NamesRoundTripAndUnknownNamesAreRefused)
{
    // Going through every value catches a type that was added without a name or that the parser
    // does not know.
    for (int t = 0; t < RCSymbolTypeCount; ++t) {
        const auto type = static_cast<RCSymbolType>(t);
        EXPECT_EQ(ParseSymbolType(SymbolTypeName(type)), type);
    }
    EXPECT_EQ(SymbolTypeName(RCSymbolType::Symbol_13), "Symbol_13");
    // 14 is one past the last type: it gets a placeholder text instead of an error.
    EXPECT_EQ(SymbolTypeName(static_cast<RCSymbolType>(14)), "?");
    EXPECT_FALSE(ParseSymbolType("Symbol_14"));
    EXPECT_FALSE(ParseSymbolType("symbolwild"));
    EXPECT_FALSE(ParseSymbolType(""));
}

TEST(RCCellTest, ArithmeticTextAndTileOffsets)
{
    EXPECT_EQ(RCCell(2, 1).ToString(), "2, 1");
    EXPECT_EQ(RCCell(-1, 0).ToString(), "-1, 0");
    EXPECT_EQ(RCCell::Zero().NextColumn().NextRow(), RCCell::One());
    EXPECT_EQ(RCCell::One().PreviousColumn().PreviousRow(), RCCell::Zero());
    EXPECT_EQ(RCCell(3, 2) + RCCell::Down(), RCCell(3, 1));
    // Left is (-1, 0), so taking it away moves one column to the right.
    EXPECT_EQ(RCCell(3, 2) - RCCell::Left(), RCCell(4, 2));
    EXPECT_EQ(RCCell::Up() + RCCell::Right(), RCCell::One());
    // The product goes axis by axis: 10 x 3 columns and 20 x 2 rows.
    EXPECT_EQ(engine::Vector2(10, 20) * RCCell(3, 2), engine::Vector2(30, 40));
}

TEST(RCSymbolDataTest, PercentTextAndBoolTableBounds)
{
    EXPECT_EQ((RCSymbolPercent{12.5f, RCSymbolType::Symbol_7}).ToString(), "12.5, Symbol_7");
    EXPECT_EQ((RCSymbolPercent{3, RCSymbolType::SymbolWild}).ToString(), "3, SymbolWild");

    RC2DBoolArray table;
    table.l0 = {{{true, false}}, {{false, false}}};
    EXPECT_TRUE(table(0, 0));
    // The call operator hands out a reference, so this write reaches the stored row.
    table(1, 1) = true;
    EXPECT_TRUE(table.l0[1].l1[1]);
    EXPECT_THROW(table(2, 0), std::out_of_range);
    EXPECT_THROW(table(0, 2), std::out_of_range);
}
