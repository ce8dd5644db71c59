#include "Slots/RCGridEvaluator.h"

#include "Slots/RCRun.h"

#include <bit>
#include <stdexcept>
#include <string>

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
        _pays[t][static_cast<std::size_t>(n)] = rule.Win(n);
}

float RCPayTable::Win(RCSymbolType type, int count) const
{
    const std::size_t t = Index(type);
    if (count < 0 || count > MaxRun)
        throw std::out_of_range("a run of " + std::to_string(count) + " symbols does not fit the grid");
    const float win = _pays[t][static_cast<std::size_t>(count)];
    if (win < 0)
        throw std::logic_error("a run of " + std::string(SymbolTypeName(type)) + " has no pay rule");
    return win;
}

RCGridEvaluator::RCGridEvaluator(std::span<const RCLine> lines, const RCPayTable& pays)
    : _lines(lines), _pays(pays), _vectorSearch(HasVectorLineSearch())
{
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
    _shortest.fill(RCPayTable::MaxRun + 1);
    for (std::size_t t = 0; t < RCSymbolTypeCount; ++t) {
        int n = 1;
        while (n <= RCPayTable::MaxRun && _pays._pays[t][static_cast<std::size_t>(n)] == 0)
            ++n;
        _shortest[t] = static_cast<std::uint8_t>(n);
    }
}

void RCGridEvaluator::Evaluate(const RCSymbolGrid& grid, bool freeGame, RCGridResult& out) const
{
    if (out._slots.size() < _cells.size() + 1)
        out._slots.resize(_cells.size() + 1);
    RCLineWin* slot = out._slots.data();
    std::size_t results = 0;

    alignas(16) RCGridBytes bytes;
    if (!ReadGrid(grid, bytes)) [[unlikely]]
        for (RCSymbolType t : grid.types)
            if (!IsDeclaredSymbolType(t))
                throw std::out_of_range("the grid holds symbol type " + std::to_string(SymbolTypeIndex(t)));

    // Lowest row first, left to right.
    int scatters = 0;
    for (int row = 0; row < ReelRows; ++row)
        for (int column = 0; column < ReelColumns; ++column) {
            const int index = column * ReelRows + row;
            out.scatterCells[static_cast<std::size_t>(scatters)] = static_cast<std::uint8_t>(index);
            scatters += bytes[static_cast<std::size_t>(index)] == static_cast<std::uint8_t>(RCSymbolType::SymbolScatter);
        }
    out.scatterCount = scatters;
    if (!freeGame && scatters >= MinScatters)
        slot[results++] = {RCLineWin::ScatterLine, RCSymbolType::SymbolScatter, scatters, 0.0f};

    // Only runs long enough to pay reach the pay table; each writes its slot and only a paying
    // one moves on to the next, so a random grid meets few branches on who won.
    RCBlockRuns runs;
    for (int block = 0; block < _blocks.blockCount(); ++block) {
        std::uint32_t lanes = _vectorSearch ? SearchBlockVector(_blocks, block, bytes, _shortest, runs)
                                            : SearchBlockPlain(_blocks, block, bytes, _shortest, runs);
        // Lanes past the last line hold runs of 0, which never reach the pay table.
        for (; lanes != 0; lanes &= lanes - 1) {
            const auto lane = static_cast<std::size_t>(std::countr_zero(lanes));
            const std::uint8_t type = runs.type[lane];
            const std::uint8_t count = runs.count[lane];
            const float win = _pays._pays[type][count];
            if (win < 0) [[unlikely]]
                throw std::logic_error("a run of " + std::string(SymbolTypeName(static_cast<RCSymbolType>(type))) +
                                       " has no pay rule");
            slot[results] = {block * RCLineBlocks::Lanes + static_cast<int>(lane), static_cast<RCSymbolType>(type),
                             count, win};
            results += win > 0;
        }
    }
    out._count = results;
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
