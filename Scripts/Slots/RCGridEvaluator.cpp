#include "Slots/RCGridEvaluator.h"

#include "Slots/RCRun.h"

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
    _has[t] = true;
    for (int n = 0; n <= MaxRun; ++n)
        _pays[t][static_cast<std::size_t>(n)] = rule.Win(n);
}

float RCPayTable::Win(RCSymbolType type, int count) const
{
    const std::size_t t = Index(type);
    if (!_has[t])
        throw std::logic_error("a run of " + std::string(SymbolTypeName(type)) + " has no pay rule");
    if (count < 0 || count > MaxRun)
        throw std::out_of_range("a run of " + std::to_string(count) + " symbols does not fit the grid");
    return _pays[t][static_cast<std::size_t>(count)];
}

RCGridEvaluator::RCGridEvaluator(std::span<const RCLine> lines, const RCPayTable& pays) : _lines(lines), _pays(pays)
{
    _compiled.reserve(lines.size());
    for (const RCLine& line : lines) {
        CompiledLine compiled;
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
            compiled.cells[compiled.count++] = index;
        }
        _compiled.push_back(compiled);
    }
}

void RCGridEvaluator::Evaluate(const RCSymbolGrid& grid, bool freeGame, RCGridResult& out) const
{
    out.wins.clear();
    out.wins.reserve(_compiled.size() + 1);

    // Lowest row first, left to right.
    int scatters = 0;
    for (int row = 0; row < ReelRows; ++row)
        for (int column = 0; column < ReelColumns; ++column) {
            const int index = column * ReelRows + row;
            if (grid.types[static_cast<std::size_t>(index)] == RCSymbolType::SymbolScatter)
                out.scatterCells[static_cast<std::size_t>(scatters++)] = static_cast<std::uint8_t>(index);
        }
    out.scatterCount = scatters;
    if (!freeGame && scatters >= MinScatters)
        out.wins.push_back({RCLineWin::ScatterLine, RCSymbolType::SymbolScatter, scatters, 0.0f});

    const int lineCount = static_cast<int>(_compiled.size());
    for (int i = 0; i < lineCount; ++i) {
        const CompiledLine& line = _compiled[static_cast<std::size_t>(i)];
        RCRun run;
        for (int j = 0; j < line.count; ++j)
            if (!run.Add(grid.types[line.cells[static_cast<std::size_t>(j)]]))
                break;
        if (run.count == 0)
            continue;
        const float win = _pays.Win(run.type, run.count);
        if (win > 0)
            out.wins.push_back({i, run.type, run.count, win});
    }
}

RCCell RCGridEvaluator::CellOf(const RCGridResult& result, const RCLineWin& win, int j) const
{
    if (j < 0 || j >= win.count)
        throw std::out_of_range("cell " + std::to_string(j) + " is outside a run of " + std::to_string(win.count));
    if (win.isScatter())
        return CellAtIndex(result.scatterCells[static_cast<std::size_t>(j)]);
    return CellAtIndex(_compiled.at(static_cast<std::size_t>(win.line)).cells[static_cast<std::size_t>(j)]);
}

float RCGridEvaluator::WinAmount(const RCGridResult& result, float lineBet)
{
    float sum = 0;
    for (const RCLineWin& win : result.wins)
        sum += win.win * lineBet;
    return sum;
}

float RCGridEvaluator::LineBet(int totalBet, int lineCount)
{
    if (lineCount <= 0)
        return 0;
    return static_cast<float>(totalBet / lineCount);
}
