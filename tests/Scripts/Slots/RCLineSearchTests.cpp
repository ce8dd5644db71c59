/*
 * Checks the block search for line runs against RCRun, which walks one line cell by cell. Random
 * lines are packed 32 to a block, and each search path the processor can run reads the same block
 * and grid. It fills in a type and a count for every lane and returns a mask of the lanes whose
 * run is in the handed table. The remaining tests cover what is refused: lengths and types outside
 * that table, paths the processor lacks, and grid types outside the enumeration.
 */
#include "Slots/RCLineSearch.h"
#include "Slots/RCRun.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using T = RCSymbolType;

// Lines of 1 to 15 distinct cells in any order; a count that leaves the last block part full.
std::vector<std::vector<std::uint8_t>> RandomLines(int count)
{
    std::vector<std::vector<std::uint8_t>> lines;
    for (int n = 0; n < count; ++n) {
        std::vector<std::uint8_t> line;
        const int length = engine::Random::Range(1, GridCells + 1);
        // Draws again on a repeated cell. This ends because the length is at most GridCells, where
        // the line holds every cell once.
        while (static_cast<int>(line.size()) < length) {
            const auto cell = static_cast<std::uint8_t>(engine::Random::Range(0, GridCells));
            if (std::find(line.begin(), line.end(), cell) == line.end())
                line.push_back(cell);
        }
        lines.push_back(line);
    }
    return lines;
}

RCGridBytes RandomGrid()
{
    // Wilds weigh heavily, so runs of wilds alone and wilds before a scatter or blank come often.
    const T pool[] = {T::Symbol_3, T::Symbol_4, T::Symbol_13, T::SymbolWild, T::SymbolWild, T::SymbolWild,
                      T::SymbolScatter, T::SymbolNone};
    RCSymbolGrid grid;
    for (auto& t : grid.types)
        t = pool[engine::Random::Range(0, 8)];
    RCGridBytes bytes;
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(ReadGrid(grid, bytes));
    return bytes;
}

} // namespace

// Every path this processor runs against the run builder walking each line, lane by lane, with
// the lanes past the last line and the lanes whose runs the table hands on.
TEST(RCLineSearchTest, EveryPathAgreesWithTheRunBuilder)
{
    // A fixed seed repeats the same lines and grids, so the set, grid and line in a failure
    // message can be found again.
    engine::Random::InitState(11);
    std::vector<RCLineSearchPath> paths;
    for (RCLineSearchPath path : {RCLineSearchPath::Plain, RCLineSearchPath::Ssse3, RCLineSearchPath::Avx2})
        if (CanRun(path))
            paths.push_back(path);
    // Lengths with gaps, and lengths past 8 (the second byte of a type's lengths).
    RCHandedRuns handed;
    // Wilds start at 2, so a single wild is a run that must be reported but not handed on.
    for (int n = 2; n <= RCHandedRuns::MaxLength; ++n)
        handed.Add(static_cast<std::size_t>(T::SymbolWild), n);
    for (int n = 1; n <= RCHandedRuns::MaxLength; ++n)
        handed.Add(static_cast<std::size_t>(T::Symbol_3), n);
    for (int n : {3, 5, 6, 9})
        handed.Add(static_cast<std::size_t>(T::Symbol_4), n);
    for (int n : {5, 8, 15})
        handed.Add(static_cast<std::size_t>(T::Symbol_13), n);

    for (int set = 0; set < 20; ++set) {
        // The upper end is exclusive: 1 to 69 lines, so one to three blocks. 33 lines, for
        // example, need (33 + 31) / 32 = 2.
        const auto lines = RandomLines(engine::Random::Range(1, 70));
        const RCLineBlocks blocks(lines);
        ASSERT_EQ(blocks.blockCount(), (static_cast<int>(lines.size()) + 31) / 32);
        for (int g = 0; g < 100; ++g) {
            const RCGridBytes grid = RandomGrid();
            for (int block = 0; block < blocks.blockCount(); ++block)
                for (RCLineSearchPath path : paths) {
                    RCBlockRuns runs;
                    const std::uint32_t lanes = BlockSearchOf(path)(blocks, block, grid, handed, runs);
                    for (std::size_t lane = 0; lane < RCLineBlocks::Lanes; ++lane) {
                        const std::size_t i = static_cast<std::size_t>(block) * RCLineBlocks::Lanes + lane;
                        RCRun run;
                        if (i < lines.size())
                            for (std::uint8_t cell : lines[i])
                                if (!run.Add(static_cast<T>(grid[cell])))
                                    break;
                        // A line that starts with a scatter or a blank has no run; the search
                        // reports it as a wild with count 0. No wild length below 2 was added, so
                        // its bit in the mask must be clear.
                        const T type = run.count > 0 ? run.type : T::SymbolWild;
                        SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << " set " << set
                                                        << " grid " << g << " line " << i);
                        ASSERT_EQ(runs.type(lane), static_cast<std::uint8_t>(type));
                        ASSERT_EQ(runs.count(lane), run.count);
                        ASSERT_EQ((lanes >> lane) & 1, handed.Has(static_cast<std::size_t>(type), run.count));
                    }
                }
        }
    }
}

TEST(RCLineSearchTest, HandedLengthsOutsideALineOrTypesOutsideTheTableAreRefused)
{
    RCHandedRuns handed;
    EXPECT_THROW(handed.Add(3, RCHandedRuns::MaxLength + 1), std::out_of_range);
    EXPECT_THROW(handed.Add(3, -1), std::out_of_range);
    EXPECT_THROW(handed.Add(16, 2), std::out_of_range);
    handed.Add(3, RCHandedRuns::MaxLength);
    EXPECT_TRUE(handed.Has(3, RCHandedRuns::MaxLength));
    // Lengths are kept one by one: adding the longest does not add the shorter ones.
    EXPECT_FALSE(handed.Has(3, 7));
}

TEST(RCLineSearchTest, APathTheProcessorLacksIsRefused)
{
    EXPECT_TRUE(CanRun(RCLineSearchPath::Plain));
    EXPECT_TRUE(CanRun(BestLineSearchPath()));
    for (RCLineSearchPath path : {RCLineSearchPath::Ssse3, RCLineSearchPath::Avx2}) {
        // On a processor that has both paths this loop asserts nothing.
        if (!CanRun(path)) {
            EXPECT_THROW(BlockSearchOf(path), std::logic_error);
        }
    }
}

TEST(RCLineSearchTest, ReadGridRefusesTypesOutsideTheEnumeration)
{
    RCSymbolGrid grid;
    grid.types.fill(T::Symbol_13);
    RCGridBytes bytes;
    // Filled with a value other than 0, so the blank in the 16th byte must have been written by
    // ReadGrid.
    bytes.fill(0xAA);
    ASSERT_TRUE(ReadGrid(grid, bytes));
    for (std::size_t c = 0; c < GridCells; ++c)
        EXPECT_EQ(bytes[c], 13) << c;
    EXPECT_EQ(bytes[GridCells], 0) << "the 16th byte reads as a blank";

    // Every cell, the last ones included, and values just outside on both sides.
    for (std::size_t c = 0; c < GridCells; ++c)
        for (int bad : {-1, RCSymbolTypeCount, 256, 0x10000}) {
            // Only one cell is wrong in each copy, so no cell can go unchecked. 256 and 0x10000
            // have a low byte of 0 and would pass as blanks if the check came after narrowing to a
            // byte.
            RCSymbolGrid wrong = grid;
            wrong.types[c] = static_cast<T>(bad);
            EXPECT_FALSE(ReadGrid(wrong, bytes)) << "cell " << c << " holding " << bad;
        }
}
