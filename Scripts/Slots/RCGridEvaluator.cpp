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
        for (int j = compiled.count; j < 8; ++j)
            compiled.unused |= std::uint64_t{0xFF} << (8 * j);
        _compiled.push_back(compiled);
    }
}

void RCGridEvaluator::Evaluate(const RCSymbolGrid& grid, bool freeGame, RCGridResult& out) const
{
    if (out._slots.size() < _compiled.size() + 1)
        out._slots.resize(_compiled.size() + 1);
    RCLineWin* slot = out._slots.data();
    std::size_t results = 0;

    // Lowest row first, left to right.
    int scatters = 0;
    for (int row = 0; row < ReelRows; ++row)
        for (int column = 0; column < ReelColumns; ++column) {
            const int index = column * ReelRows + row;
            out.scatterCells[static_cast<std::size_t>(scatters)] = static_cast<std::uint8_t>(index);
            scatters += grid.types[static_cast<std::size_t>(index)] == RCSymbolType::SymbolScatter;
        }
    out.scatterCount = scatters;
    if (!freeGame && scatters >= MinScatters)
        slot[results++] = {RCLineWin::ScatterLine, RCSymbolType::SymbolScatter, scatters, 0.0f};

    // The run builder without a branch on the symbols (random grids would mispredict most of
    // them): the leading wilds, then the first other symbol names the run's type, and the run
    // is the leading cells holding that type or a wild; a scatter or a blank in that place leaves
    // a run of the wilds alone. A line's types are the bytes of one word, unused bytes 0xFF.
    std::array<std::uint8_t, GridCells> g;
    for (int c = 0; c < GridCells; ++c) {
        const RCSymbolType t = grid.types[static_cast<std::size_t>(c)];
        if (!IsDeclaredSymbolType(t)) [[unlikely]]
            throw std::out_of_range("the grid holds symbol type " + std::to_string(SymbolTypeIndex(t)));
        g[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(t);
    }
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t high = 0x8080808080808080ull;
    // The high bit of every byte of x that is 0.
    const auto zeroBytes = [](std::uint64_t x) { return ~(((x & low7) + low7) | x | low7); };
    constexpr auto wild = static_cast<std::uint64_t>(RCSymbolType::SymbolWild);
    // The type a run takes from the first cell after its leading wilds.
    static constexpr auto runType = [] {
        std::array<std::uint8_t, 256> table{};
        for (int t = 0; t < 256; ++t)
            table[static_cast<std::size_t>(t)] =
                t <= static_cast<int>(RCSymbolType::SymbolScatter) || t >= RCSymbolTypeCount ? wild : static_cast<std::uint8_t>(t);
        return table;
    }();

    const int lineCount = static_cast<int>(_compiled.size());
    for (int i = 0; i < lineCount; ++i) {
        const CompiledLine& line = _compiled[static_cast<std::size_t>(i)];
        std::uint64_t word = line.unused;
        for (int j = 0; j < line.count && j < 8; ++j)
            word |= static_cast<std::uint64_t>(g[line.cells[static_cast<std::size_t>(j)]]) << (8 * j);
        const std::uint64_t wilds = zeroBytes(word ^ (wild * ones)) & high;
        const int leading = std::countr_zero(~wilds & high) >> 3;
        // SymbolNone, SymbolScatter and the end of the line leave the run to the wilds.
        const std::uint64_t first = leading < 8 ? (word >> (8 * leading)) & 0xFF : 0xFF;
        std::uint64_t type = runType[first];
        const std::uint64_t matching = (zeroBytes(word ^ (type * ones)) & high) | wilds;
        int count = std::countr_zero(~matching & high) >> 3;
        if (line.count > 8) [[unlikely]] {
            // Past what a word holds: the run builder, cell by cell.
            RCRun run;
            for (int j = 0; j < line.count; ++j)
                if (!run.Add(static_cast<RCSymbolType>(g[line.cells[static_cast<std::size_t>(j)]])))
                    break;
            type = run.count > 0 ? static_cast<std::uint64_t>(run.type) : wild;
            count = run.count;
        }

        // Every line writes its slot; only a paying one moves on to the next.
        const float win = _pays._pays[type][static_cast<std::size_t>(count)];
        if (win < 0) [[unlikely]]
            throw std::logic_error("a run of " + std::string(SymbolTypeName(static_cast<RCSymbolType>(type))) +
                                   " has no pay rule");
        slot[results] = {i, static_cast<RCSymbolType>(type), count, win};
        results += win > 0;
    }
    out._count = results;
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
    for (const RCLineWin& win : result.wins())
        sum += win.win * lineBet;
    return sum;
}

float RCGridEvaluator::LineBet(int totalBet, int lineCount)
{
    if (lineCount <= 0)
        return 0;
    return static_cast<float>(totalBet / lineCount);
}
