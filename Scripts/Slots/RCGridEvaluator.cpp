#include "Slots/RCGridEvaluator.h"

#include "Slots/RCRun.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

namespace {

// Cell indices by place in row order, lowest row first.
constexpr std::array<std::uint8_t, GridCells> ColumnMajorIndex = [] {
    std::array<std::uint8_t, GridCells> index{};
    for (int row = 0; row < ReelRows; ++row)
        for (int column = 0; column < ReelColumns; ++column)
            index[static_cast<std::size_t>(row * ReelColumns + column)] = static_cast<std::uint8_t>(CellIndex({column, row}));
    return index;
}();

// A bit per cell by cell index, reordered to a bit per cell in row order, through two small
// tables: the first 8 cells and the other 7.
template <int First, int Count> constexpr std::array<std::uint16_t, 1u << Count> RowBits()
{
    std::array<std::uint16_t, 1u << Count> table{};
    for (std::uint32_t bits = 0; bits < table.size(); ++bits)
        for (int i = 0; i < Count; ++i)
            if ((bits >> i) & 1) {
                const RCCell cell = CellAtIndex(First + i);
                table[bits] |= static_cast<std::uint16_t>(1u << (cell.row * ReelColumns + cell.column));
            }
    return table;
}
constexpr auto LowRowBits = RowBits<0, 8>();
constexpr auto HighRowBits = RowBits<8, GridCells - 8>();

std::uint32_t RowMajor(std::uint32_t cells) { return LowRowBits[cells & 0xFF] | HighRowBits[cells >> 8]; }

} // namespace

std::size_t RCPayTable::Index(RCSymbolType type)
{
    if (!IsDeclaredSymbolType(type))
        throw std::out_of_range("symbol type " + std::to_string(SymbolTypeIndex(type)) + " is not declared");
    return static_cast<std::size_t>(SymbolTypeIndex(type));
}

void RCPayTable::Set(RCSymbolType type, const RCRule& rule)
{
    const std::size_t t = Index(type);
    for (float reward : rule.reward)
        if (!(reward >= 0))
            throw std::invalid_argument("the rule of " + std::string(SymbolTypeName(type)) +
                                        " has a reward that is not 0 or more");
    for (int n = 0; n <= MaxRun; ++n)
        _pays[Slot(t, n)] = rule.Win(n);
}

float RCPayTable::Win(RCSymbolType type, int count) const
{
    const std::size_t t = Index(type);
    if (count < 0 || count > MaxRun)
        throw std::out_of_range("a run of " + std::to_string(count) + " symbols does not fit the grid");
    const float win = _pays[Slot(t, count)];
    if (win < 0)
        throw std::logic_error("a run of " + std::string(SymbolTypeName(type)) + " has no pay rule");
    return win;
}

RCGridEvaluator::RCGridEvaluator(std::span<const RCLine> lines, const RCPayTable& pays, RCLineSearchPath path)
    : _lines(lines), _pays(pays), _path(path)
{
    BlockSearchOf(path); // refuses a path this processor cannot run
    _cells.reserve(lines.size());
    for (const RCLine& line : lines) {
        std::vector<std::uint8_t> cells;
        std::array<bool, GridCells> seen{};
        for (const RCCell& cell : line.line) {
            if (!IsVisibleCell(cell))
                throw std::out_of_range("line " + std::to_string(line.number) + " has cell (" + cell.ToString() +
                                        ") outside the 5 x 3 grid");
            // The run builder skips a view already in the run; a revisited cell was always taken,
            // since a cell that ended the run also ended the walk.
            const auto index = static_cast<std::uint8_t>(CellIndex(cell));
            if (seen[index])
                continue;
            seen[index] = true;
            cells.push_back(index);
        }
        _cells.push_back(std::move(cells));
    }
    _blocks = RCLineBlocks(_cells);
    // Runs that pay nothing make no result; a run of a type without a rule is handed on too, so
    // that the evaluation can refuse it.
    static_assert(RCPayTable::MaxRun <= RCHandedRuns::MaxLength);
    for (std::size_t t = 0; t < RCSymbolTypeCount; ++t)
        for (int n = 1; n <= RCPayTable::MaxRun; ++n)
            if (_pays._pays[RCPayTable::Slot(t, n)] != 0)
                _handed.Add(t, n);
}

template <RCBlockSearch Search>
[[gnu::always_inline]] inline void RCGridEvaluator::EvaluateWith(const RCSymbolGrid& grid, bool freeGame,
                                                                RCGridResult& out) const
{
    // A slot per line and the scatters'.
    if (out._slots.size() < _cells.size() + 1)
        out._slots.resize(_cells.size() + 1);
    RCLineWin* slot = out._slots.data();

    alignas(16) RCGridBytes bytes;
    if (!ReadGrid(grid, bytes)) [[unlikely]]
        for (RCSymbolType t : grid.types)
            if (!IsDeclaredSymbolType(t))
                throw std::out_of_range("the grid holds symbol type " + std::to_string(SymbolTypeIndex(t)));

    // The scatters' cells lowest row first, left to right: a bit per cell in that order.
    int scatters = 0;
    for (std::uint32_t rows = RowMajor(CellsOf(bytes, RCSymbolType::SymbolScatter)); rows != 0; rows &= rows - 1)
        out.scatterCells[static_cast<std::size_t>(scatters++)] = ColumnMajorIndex[std::countr_zero(rows)];
    out.scatterCount = scatters;
    std::size_t results = 0;
    if (!freeGame && scatters >= MinScatters)
        slot[results++] = {RCLineWin::ScatterLine, RCSymbolType::SymbolScatter, scatters, 0.0f};

    // Only the runs that make a result reach the pay table: the search hands on no others. A
    // run of a type without a rule, paid as less than nothing, is only noted here and named
    // after the search.
    float lowest = 0;
    RCBlockRuns runs;
    static_assert(RCBlockRuns::Of(1, 2) == RCPayTable::Slot(1, 2), "a search names a run by its place in the pay table");
    for (int block = 0; block < _blocks.blockCount(); ++block) {
        const int first = block * RCLineBlocks::Lanes;
        for (std::uint32_t lanes = Search(_blocks, block, bytes, _handed, runs); lanes != 0; lanes &= lanes - 1) {
            const auto lane = static_cast<std::size_t>(std::countr_zero(lanes));
            const std::uint8_t run = runs.run[lane];
            const float win = _pays._pays[run];
            lowest = std::min(lowest, win);
            slot[results++] = {first + static_cast<int>(lane), static_cast<RCSymbolType>(run >> 4), run & 15, win};
        }
    }
    if (lowest < 0) [[unlikely]]
        ThrowForRunWithoutRule(grid);
    out._count = results;
}

void RCGridEvaluator::ThrowForRunWithoutRule(const RCSymbolGrid& cells) const
{
    // Read again rather than handed on, so that the evaluation keeps its grid in a register.
    RCGridBytes grid;
    ReadGrid(cells, grid);
    RCBlockRuns runs;
    for (int block = 0; block < _blocks.blockCount(); ++block)
        for (std::uint32_t lanes = SearchBlockPlain(_blocks, block, grid, _handed, runs); lanes != 0; lanes &= lanes - 1) {
            const auto lane = static_cast<std::size_t>(std::countr_zero(lanes));
            if (_pays._pays[runs.run[lane]] < 0)
                throw std::logic_error("a run of " + std::string(SymbolTypeName(static_cast<RCSymbolType>(runs.type(lane)))) +
                                       " has no pay rule");
        }
    throw std::logic_error("a run has no pay rule");
}

struct RCEvaluationPaths {
#ifdef SLOTS_SHUFFLE_SEARCH
    __attribute__((target("avx2"))) static void Avx2(const RCGridEvaluator& evaluator, const RCSymbolGrid& grid,
                                                     bool freeGame, RCGridResult& out)
    {
        evaluator.EvaluateWith<SearchBlockAvx2>(grid, freeGame, out);
    }
    __attribute__((target("ssse3"))) static void Ssse3(const RCGridEvaluator& evaluator, const RCSymbolGrid& grid,
                                                      bool freeGame, RCGridResult& out)
    {
        evaluator.EvaluateWith<SearchBlockSsse3>(grid, freeGame, out);
    }
#endif
};

void RCGridEvaluator::Evaluate(const RCSymbolGrid& grid, bool freeGame, RCGridResult& out) const
{
    switch (_path) {
#ifdef SLOTS_SHUFFLE_SEARCH
    case RCLineSearchPath::Avx2: return RCEvaluationPaths::Avx2(*this, grid, freeGame, out);
    case RCLineSearchPath::Ssse3: return RCEvaluationPaths::Ssse3(*this, grid, freeGame, out);
#endif
    default: return EvaluateWith<SearchBlockPlain>(grid, freeGame, out);
    }
}

RCCell RCGridEvaluator::CellOf(const RCGridResult& result, const RCLineWin& win, int j) const
{
    if (j < 0 || j >= win.count)
        throw std::out_of_range("cell " + std::to_string(j) + " is outside a run of " + std::to_string(win.count));
    if (win.isScatter())
        return CellAtIndex(result.scatterCells[static_cast<std::size_t>(j)]);
    return CellAtIndex(_cells.at(static_cast<std::size_t>(win.line))[static_cast<std::size_t>(j)]);
}

Coins RCGridEvaluator::WinAmount(const RCGridResult& result, Coins lineBet)
{
    Coins sum = 0;
    for (const RCLineWin& win : result.wins())
        sum = AddCoinsCapped(sum, PayCoins(win.win, lineBet));
    return sum;
}

Coins RCGridEvaluator::LineBet(Coins totalBet, int lineCount)
{
    if (lineCount <= 0)
        return 0;
    return totalBet / lineCount;
}
