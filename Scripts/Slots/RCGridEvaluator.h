#pragma once
// Win evaluation of one stopped grid against a machine's paylines and scatters. Built once per
// machine: the lines become runs of cell indices (a cell a line lists twice is kept once, where
// it first comes) and the rules a table of pays by type and run length. Evaluating then works on
// plain types and writes into a result the caller keeps, so a spin allocates nothing.

#include "Game/Coins.h"
#include "Slots/RCLine.h"
#include "Slots/RCLineSearch.h"
#include "Slots/RCRule.h"
#include "Slots/RCSymbolGrid.h"
#include "Slots/RCSymbolType.h"

#include <array>
#include <cstdint>
#include <cstddef>
#include <span>
#include <vector>

// Pays by type and run length, in units of the line bet.
class RCPayTable {
public:
    static constexpr int MaxRun = GridCells;

    // A negative reward throws: no run takes coins.
    void Set(RCSymbolType type, const RCRule& rule);
    bool Has(RCSymbolType type) const { return _pays[Slot(Index(type), 1)] >= 0; }
    // What a run of `count` symbols of `type` pays; throws when the type has no rule.
    float Win(RCSymbolType type, int count) const;

private:
    friend class RCGridEvaluator;
    static std::size_t Index(RCSymbolType type);
    static constexpr float NoRule = -1;
    static constexpr std::size_t Lengths = 16;
    static_assert(MaxRun < static_cast<int>(Lengths));
    // Where a run stands in the table: its type times 16 plus its length, as a search names it.
    static constexpr std::size_t Slot(std::size_t type, int count)
    {
        return type * Lengths + static_cast<std::size_t>(count);
    }

    // By type, then run length; runs of 1 or more of a type without a rule hold NoRule.
    std::array<float, RCSymbolTypeCount * Lengths> _pays = []() {
        std::array<float, RCSymbolTypeCount * Lengths> pays{};
        for (std::size_t t = 0; t < RCSymbolTypeCount; ++t)
            for (int n = 1; n < static_cast<int>(Lengths); ++n)
                pays[Slot(t, n)] = NoRule;
        return pays;
    }();
};

// One entry of an evaluation, in the payline search's order: the scatter result first (when
// there is one), then the paying lines in line order.
struct RCLineWin {
    static constexpr int ScatterLine = -1;

    // Index into the machine's lines; ScatterLine for the scatter result.
    int line = ScatterLine;
    RCSymbolType type = RCSymbolType::SymbolNone;
    // Symbols in the run (the scatters, for the scatter result).
    int count = 0;
    // Multiplier of the line bet; 0 for the scatter result.
    float win = 0;

    bool isScatter() const { return line == ScatterLine; }
};

struct RCGridResult {
    std::span<const RCLineWin> wins() const { return {_slots.data(), _count}; }

    // The scatter cells as indices, lowest row first and left to right; counted in every
    // evaluation, free games included, though only a base game turns them into a result.
    std::array<std::uint8_t, GridCells> scatterCells{};
    int scatterCount = 0;

private:
    friend class RCGridEvaluator;
    // One slot per line and one for the scatters, written whether they pay or not; the first
    // _count are the results.
    std::vector<RCLineWin> _slots;
    std::size_t _count = 0;
};

class RCGridEvaluator {
public:
    // Scatters make a result from this many on.
    static constexpr int MinScatters = 3;

    RCGridEvaluator() = default;
    // `lines` must outlive the evaluator. A cell outside the visible grid throws. The run search
    // takes the widest path the processor has unless told otherwise (a path it cannot run
    // throws); every path gives the same results.
    RCGridEvaluator(std::span<const RCLine> lines, const RCPayTable& pays,
                    RCLineSearchPath path = BestLineSearchPath());

    // Fills `out` (its old entries dropped). During free games no scatter result is made. A run
    // whose type has no pay rule throws.
    void Evaluate(const RCSymbolGrid& grid, bool freeGame, RCGridResult& out) const;

    // Cell j of a win's run: along its line, or the j-th scatter.
    RCCell CellOf(const RCGridResult& result, const RCLineWin& win, int j) const;

    // The sum of win x lineBet in coins (each line rounded to the coin), in result order.
    static Coins WinAmount(const RCGridResult& result, Coins lineBet);
    // The total bet over the lines, the remainder dropped: 25 on 20 lines plays 1 per line.
    static Coins LineBet(Coins totalBet, int lineCount);

    std::span<const RCLine> lines() const { return _lines; }
    RCLineSearchPath searchPath() const { return _path; }
    const RCPayTable& pays() const { return _pays; }

private:
    friend struct RCEvaluationPaths;
    // The evaluation with one search; each vector path compiles it for the search's instruction
    // set, so the search is taken in line.
    template <RCBlockSearch Search> void EvaluateWith(const RCSymbolGrid& grid, bool freeGame, RCGridResult& out) const;
    [[noreturn, gnu::cold]] void ThrowForRunWithoutRule(const RCSymbolGrid& grid) const;

    std::span<const RCLine> _lines;
    RCPayTable _pays;
    // Each line's cells as indices, a repeated cell dropped.
    std::vector<std::vector<std::uint8_t>> _cells;
    RCLineBlocks _blocks;
    // By type, the run lengths that pay or have no rule: the search hands only those on to the
    // pay table.
    RCHandedRuns _handed;
    RCLineSearchPath _path = RCLineSearchPath::Plain;
};
