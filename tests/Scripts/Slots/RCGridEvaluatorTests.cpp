#include "Scripts/Game/GameTestFixture.h"
#include "Scripts/Slots/SlotTestGrid.h"

#include "Slots/RCFindMatchManager.h"
#include "Slots/RCGridEvaluator.h"
#include "Slots/RCPayline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using T = RCSymbolType;

RCLine Row(int number, int row)
{
    RCLine line{number, nullptr, {}};
    for (int column = 0; column < ReelColumns; ++column)
        line.line.push_back({column, row});
    return line;
}

// Every element distinct, so a pay names the element it came from.
RCPayTable TestPays()
{
    RCPayTable pays;
    pays.Set(T::Symbol_3, RCRule{{0.5f, 2, 30, 400, 5000}});
    pays.Set(T::Symbol_4, RCRule{{0, 0, 5}});
    pays.Set(T::Symbol_5, RCRule{{0, 0, 8, 80, 800}});
    pays.Set(T::SymbolWild, RCRule{{0, 1, 7, 70, 700}});
    pays.Set(T::SymbolScatter, RCRule{});
    return pays;
}

struct RunCase {
    const char* middle;
    T type;
    int count; // 0: no result
    float win;
};

class RCGridEvaluatorTest : public GameTest {
protected:
    // Line 1 runs through the middle row; the other rows are filler that pays nothing there.
    const std::vector<RCLine> middleOnly{Row(1, 1)};
    const RCGridEvaluator middle{middleOnly, TestPays()};
    RCGridResult result;

    RCSymbolGrid MiddleRow(const char* row) const { return GridOf("C B C B C", row, "B C B C B"); }
};

} // namespace

TEST(RCRuleTest, WinByRunLength)
{
    const RCRule rule{{0, 0, 5}};
    const float expected[] = {0, 0, 0, 5, 5, 5};
    for (int n = 0; n <= 5; ++n)
        EXPECT_FLOAT_EQ(rule.Win(n), expected[n]) << n;
    EXPECT_FLOAT_EQ(RCRule{}.Win(3), 0);
    EXPECT_FLOAT_EQ(rule.Win(-1), 0);
}

// The run builder on one line, through the evaluator and through the component results alike.
TEST_F(RCGridEvaluatorTest, RunBuilderCases)
{
    const RunCase cases[] = {
        {"W W A A B", T::Symbol_3, 4, 400},  // leading wilds take the first ordinary type
        {"W W W W W", T::SymbolWild, 5, 700}, // wilds only: the wild's own rule
        {"A W B C C", T::Symbol_3, 2, 2},     // A W, then B ends it
        {"S A A A A", T::SymbolNone, 0, 0},   // a scatter first: no run
        {"A A S A A", T::Symbol_3, 2, 2},     // a scatter later ends the run
        {"W W C C A", T::Symbol_5, 4, 80},    // paid by the ordinary symbol's rule, not the wild's
        {"A A A A A", T::Symbol_3, 5, 5000},
        {"B B B B B", T::Symbol_4, 5, 5},     // a short reward list pays its last element
        {"A B A A A", T::Symbol_3, 1, 0.5f},
        {"B A A A A", T::SymbolNone, 0, 0},   // a run of one that pays 0 is no result
        // A blank view pays nothing and ends the run, whatever it showed before.
        {"_ A A A A", T::SymbolNone, 0, 0},
        {"A A _ A A", T::Symbol_3, 2, 2},
        {"W W _ A A", T::SymbolWild, 2, 1},
    };
    auto* manager = Spawn<RCFindMatchManager>("RCFindMatchManager");
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.middle);
        const RCSymbolGrid grid = MiddleRow(c.middle);
        middle.Evaluate(grid, false, result);
        const auto paylines = manager->GetPayLines(middle, grid, false);
        if (c.count == 0) {
            EXPECT_TRUE(result.wins().empty());
            EXPECT_TRUE(paylines.empty());
            continue;
        }
        ASSERT_EQ(result.wins().size(), 1u);
        EXPECT_EQ(result.wins()[0].line, 0);
        EXPECT_EQ(result.wins()[0].type, c.type);
        EXPECT_EQ(result.wins()[0].count, c.count);
        EXPECT_FLOAT_EQ(result.wins()[0].win, c.win);

        ASSERT_EQ(paylines.size(), 1u);
        const RCPayline& p = *paylines[0];
        EXPECT_EQ(p.line, &middleOnly[0]);
        EXPECT_EQ(p.type, c.type);
        EXPECT_FLOAT_EQ(p.win, c.win);
        ASSERT_EQ(p.count(), c.count);
        for (int j = 0; j < c.count; ++j)
            EXPECT_EQ(p.symbols[static_cast<std::size_t>(j)], RCCell(j, 1));
    }
}

TEST_F(RCGridEvaluatorTest, ACellListedTwiceCountsOnce)
{
    const std::vector<RCLine> lines{{1, nullptr, {{0, 1}, {1, 1}, {0, 1}, {2, 1}, {3, 1}}}};
    const RCGridEvaluator evaluator(lines, TestPays());
    evaluator.Evaluate(MiddleRow("A A A B B"), false, result);
    ASSERT_EQ(result.wins().size(), 1u);
    EXPECT_EQ(result.wins()[0].count, 3);
    EXPECT_EQ(evaluator.CellOf(result, result.wins()[0], 2), RCCell(2, 1));

    RCPayline p(&lines[0]);
    EXPECT_TRUE(p.AddSymbol({0, 1}, T::Symbol_3));
    EXPECT_TRUE(p.AddSymbol({0, 1}, T::Symbol_3));
    EXPECT_EQ(p.count(), 1);
}

TEST_F(RCGridEvaluatorTest, ScattersMakeOneResultFromThreeOnOutsideFreeGames)
{
    // Three rows as lines; scatters stand on line 2 (top row) and elsewhere.
    const std::vector<RCLine> rows{Row(1, 1), Row(2, 2), Row(3, 0)};
    const RCGridEvaluator evaluator(rows, TestPays());
    auto* manager = Spawn<RCFindMatchManager>("RCFindMatchManager");

    const RCSymbolGrid two = GridOf("S B C B S", "A A A C B", "B C B C B");
    evaluator.Evaluate(two, false, result);
    ASSERT_EQ(result.wins().size(), 1u);
    EXPECT_FALSE(result.wins()[0].isScatter());
    EXPECT_EQ(manager->CheckScatter(two), nullptr);

    const RCSymbolGrid three = GridOf("S B C B S", "A A A C B", "B C S C B");
    evaluator.Evaluate(three, false, result);
    ASSERT_EQ(result.wins().size(), 2u);
    const RCLineWin& scatter = result.wins()[0];
    EXPECT_TRUE(scatter.isScatter());
    EXPECT_EQ(scatter.type, T::SymbolScatter);
    EXPECT_EQ(scatter.count, 3);
    EXPECT_FLOAT_EQ(scatter.win, 0);
    // Lowest row first, then left to right.
    EXPECT_EQ(evaluator.CellOf(result, scatter, 0), RCCell(2, 0));
    EXPECT_EQ(evaluator.CellOf(result, scatter, 1), RCCell(0, 2));
    EXPECT_EQ(evaluator.CellOf(result, scatter, 2), RCCell(4, 2));
    EXPECT_EQ(result.wins()[1].line, 0);

    const auto paylines = manager->GetPayLines(evaluator, three, false);
    ASSERT_EQ(paylines.size(), 2u);
    auto* s = dynamic_cast<RCScatterPlayLine*>(paylines[0].get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->line, nullptr);
    EXPECT_FALSE(s->runned);
    EXPECT_EQ(s->symbols, (std::vector<RCCell>{{2, 0}, {0, 2}, {4, 2}}));
    EXPECT_FALSE(s->AddSymbol({2, 0}, T::SymbolScatter));
    EXPECT_FALSE(s->AddSymbol({1, 1}, T::Symbol_3));

    // In free games the scatters make no result, so the bonus cannot come again.
    evaluator.Evaluate(three, true, result);
    ASSERT_EQ(result.wins().size(), 1u);
    EXPECT_FALSE(result.wins()[0].isScatter());
    EXPECT_EQ(manager->GetPayLines(evaluator, three, true).size(), 1u);

    // A scatter result alone still makes the list non-empty; every scatter is in it.
    const RCSymbolGrid all = GridOf("S S S S S", "S S S S S", "S S S S S");
    evaluator.Evaluate(all, false, result);
    ASSERT_EQ(result.wins().size(), 1u);
    EXPECT_EQ(result.wins()[0].count, 15);
    EXPECT_FLOAT_EQ(RCGridEvaluator::WinAmount(result, 4), 0);
}

TEST_F(RCGridEvaluatorTest, LineBetDropsTheRemainder)
{
    struct Case {
        int totalBet, lines;
        float lineBet;
    } const cases[] = {{25, 20, 1}, {19, 20, 0}, {50, 25, 2}, {74, 25, 2}, {500, 25, 20}, {0, 25, 0}, {10, 0, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RCGridEvaluator::LineBet(c.totalBet, c.lines), c.lineBet) << c.totalBet << "/" << c.lines;

    // Lines still win at a line bet of 0; they pay nothing.
    const std::vector<RCLine> rows{Row(1, 1), Row(2, 2)};
    const RCGridEvaluator evaluator(rows, TestPays());
    evaluator.Evaluate(GridOf("A A A B B", "C C C C B", "B C B C B"), false, result);
    ASSERT_EQ(result.wins().size(), 2u);
    EXPECT_FLOAT_EQ(RCGridEvaluator::WinAmount(result, RCGridEvaluator::LineBet(19, 2)), (80 + 30) * 9.0f);
    EXPECT_FLOAT_EQ(RCGridEvaluator::WinAmount(result, RCGridEvaluator::LineBet(1, 2)), 0);
    auto* manager = Spawn<RCFindMatchManager>("RCFindMatchManager");
    EXPECT_FLOAT_EQ(RCFindMatchManager::WinAmountForPaylines(
                        manager->GetPayLines(evaluator, GridOf("A A A B B", "C C C C B", "B C B C B"), false), 3),
                    330);
}

TEST_F(RCGridEvaluatorTest, BadDataIsRefused)
{
    const std::vector<RCLine> outside{{1, nullptr, {{0, 1}, {1, 3}}}};
    EXPECT_THROW(RCGridEvaluator(outside, TestPays()), std::out_of_range);

    // A run of a type the pay table does not know.
    RCPayTable noWild;
    noWild.Set(T::Symbol_3, RCRule{{0, 0, 1}});
    const RCGridEvaluator evaluator(middleOnly, noWild);
    EXPECT_THROW(evaluator.Evaluate(MiddleRow("W W W W W"), false, result), std::logic_error);

    // A grid cell holding a type outside the enumeration, first or last.
    for (RCCell cell : {RCCell(0, 0), RCCell(4, 2)}) {
        RCSymbolGrid grid = MiddleRow("A A A A A");
        grid[cell] = static_cast<T>(RCSymbolTypeCount);
        EXPECT_THROW(middle.Evaluate(grid, false, result), std::out_of_range) << cell.ToString();
    }
}

TEST_F(RCGridEvaluatorTest, OneManagerPerApplication)
{
    auto* first = Spawn<RCFindMatchManager>("first");
    auto* second = Spawn<RCFindMatchManager>("second");
    EXPECT_EQ(RCFindMatchManager::instance.get(), first);
    EXPECT_TRUE(second->gameObject()->destroyRequested());
}

// The evaluator's run search against the run builder walking each whole line, on grids full of
// wilds, scatters and blanks, and on lines that wander, repeat cells and run past 8 or even 15
// cells; the scatter result against the scan, lowest row first.
// On every search path the processor runs.
TEST_F(RCGridEvaluatorTest, EvaluatorAgreesWithTheRunBuilder)
{
    const T pool[] = {T::Symbol_3, T::Symbol_4, T::Symbol_5, T::SymbolWild, T::SymbolWild, T::SymbolScatter, T::SymbolNone};
    std::vector<RCLine> lines;
    for (int n = 0; n < 40; ++n) {
        RCLine line{n + 1, nullptr, {}};
        const int length = engine::Random::Range(1, n % 4 == 0 ? 21 : 9);
        for (int j = 0; j < length; ++j)
            line.line.push_back({engine::Random::Range(0, ReelColumns), engine::Random::Range(0, ReelRows)});
        lines.push_back(line);
    }
    // Also a table whose rules pay nothing between paying runs, which must make no result.
    RCPayTable gaps = TestPays();
    gaps.Set(T::Symbol_3, RCRule{{0, 2, 0, 5}});
    gaps.Set(T::Symbol_5, RCRule{{1, 0, 0, 0, 3, 0, 0, 0, 0, 7}});
    auto* manager = Spawn<RCFindMatchManager>("RCFindMatchManager");
    for (const RCPayTable& pays : {TestPays(), gaps}) {
        for (RCLineSearchPath path : {RCLineSearchPath::Plain, RCLineSearchPath::Ssse3, RCLineSearchPath::Avx2}) {
            if (!CanRun(path))
                continue;
            SCOPED_TRACE(static_cast<int>(path));
            const RCGridEvaluator evaluator(lines, pays, path);
            engine::Random::InitState(5);
            for (int g = 0; g < 2000; ++g) {
                RCSymbolGrid grid;
                for (auto& t : grid.types)
                    t = pool[engine::Random::Range(0, 7)];
                const bool freeGame = g % 2 == 0;
                evaluator.Evaluate(grid, freeGame, result);
                std::size_t next = 0;
                const auto scatter = manager->CheckScatter(grid);
                ASSERT_EQ(result.scatterCount, std::count(grid.types.begin(), grid.types.end(), T::SymbolScatter));
                if (!freeGame && scatter) {
                    ASSERT_FALSE(result.wins().empty());
                    const RCLineWin& w = result.wins()[next++];
                    ASSERT_TRUE(w.isScatter());
                    ASSERT_EQ(w.count, scatter->count());
                    for (int j = 0; j < w.count; ++j)
                        ASSERT_EQ(evaluator.CellOf(result, w, j), scatter->symbols[static_cast<std::size_t>(j)]);
                }
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    RCPayline p(&lines[i]);
                    for (const RCCell& cell : lines[i].line)
                        if (!p.AddSymbol(cell, grid[cell]))
                            break;
                    if (!p.isWin(pays))
                        continue;
                    ASSERT_LT(next, result.wins().size()) << "grid " << g << " line " << i;
                    const RCLineWin& w = result.wins()[next++];
                    ASSERT_EQ(w.line, static_cast<int>(i));
                    ASSERT_EQ(w.type, p.type);
                    ASSERT_EQ(w.count, p.count());
                    ASSERT_EQ(w.win, p.win);
                    for (int j = 0; j < w.count; ++j)
                        ASSERT_EQ(evaluator.CellOf(result, w, j), p.symbols[static_cast<std::size_t>(j)]);
                }
                ASSERT_EQ(next, result.wins().size()) << "grid " << g;
            }
        }
    }
}
