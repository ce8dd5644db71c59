/*
 * Lays paylines out in blocks, searches them line by line on the plain path, and chooses which
 * search to run. BestLineSearchPath asks CanRun for each vector path, and BlockSearchOf asks it
 * again before handing out a function, so instructions the processor lacks are refused before they
 * are reached.
 */
#include "Slots/RCLineSearch.h"

#include "Slots/RCRun.h"

#include <algorithm>
#include <stdexcept>
#include <string>

RCLineBlocks::RCLineBlocks(std::span<const std::vector<std::uint8_t>> lines)
    : _lineCount(static_cast<int>(lines.size()))
{
    for (const auto& line : lines) {
        if (line.size() > GridCells)
            throw std::invalid_argument("a line of " + std::to_string(line.size()) + " cells repeats a cell");
        _places = std::max(_places, static_cast<int>(line.size()));
    }
    // Places left unset point at the blank byte, so short lines and unused lanes end their runs
    // there. With 5 places, the third cell of line index 37 goes to _cells[7][5]: block 1, place
    // 2, lane 5.
    Lane empty;
    empty.fill(NoCell);
    _cells.assign(static_cast<std::size_t>(blockCount() * _places), empty);
    for (int i = 0; i < _lineCount; ++i) {
        const auto& line = lines[static_cast<std::size_t>(i)];
        for (std::size_t j = 0; j < line.size(); ++j)
            _cells[static_cast<std::size_t>(i / Lanes * _places) + j][static_cast<std::size_t>(i % Lanes)] = line[j];
    }
}

void RCHandedRuns::Add(std::size_t type, int length)
{
    // The limit is also what fits the four length bits of a run byte. A run of 10 sets bit 2 of
    // the type's entry in high.
    if (length < 0 || length > MaxLength)
        throw std::out_of_range("a run of " + std::to_string(length) + " does not fit a line");
    (length < 8 ? low : high).at(type) |= static_cast<std::uint8_t>(1u << (length & 7));
}

std::uint32_t SearchBlockPlain(const RCLineBlocks& lines, int block, const RCGridBytes& grid,
                               const RCHandedRuns& handed, RCBlockRuns& out)
{
    std::uint32_t lanes = 0;
    for (std::size_t lane = 0; lane < RCLineBlocks::Lanes; ++lane) {
        RCRun run;
        for (int place = 0; place < lines.places(); ++place)
            if (!run.Add(static_cast<RCSymbolType>(grid[lines.At(block, place)[lane]])))
                break;
        // An empty run is filed under the wild, as in the vector searches, so its byte is 16 on
        // each path.
        const auto type = static_cast<std::uint8_t>(run.count > 0 ? run.type : RCSymbolType::SymbolWild);
        out.run[lane] = RCBlockRuns::Of(type, run.count);
        lanes |= std::uint32_t{handed.Has(type, run.count)} << lane;
    }
    return lanes;
}

#ifdef SLOTS_SHUFFLE_SEARCH

bool CanRun(RCLineSearchPath path)
{
    // Static, so the processor is asked once; the init call readies the answer even during static
    // initialization.
    static const bool ssse3 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    switch (path) {
    case RCLineSearchPath::Plain: return true;
    case RCLineSearchPath::Ssse3: return ssse3;
    case RCLineSearchPath::Avx2: return avx2;
    }
    return false;
}

#else

bool CanRun(RCLineSearchPath path) { return path == RCLineSearchPath::Plain; }

#endif

RCLineSearchPath BestLineSearchPath()
{
    // Widest first, because the first path that can run is taken.
    for (RCLineSearchPath path : {RCLineSearchPath::Avx2, RCLineSearchPath::Ssse3})
        if (CanRun(path))
            return path;
    return RCLineSearchPath::Plain;
}

RCBlockSearch BlockSearchOf(RCLineSearchPath path)
{
    if (!CanRun(path))
        throw std::logic_error("this processor cannot run the chosen line search");
    switch (path) {
#ifdef SLOTS_SHUFFLE_SEARCH
    case RCLineSearchPath::Avx2: return SearchBlockAvx2;
    case RCLineSearchPath::Ssse3: return SearchBlockSsse3;
#endif
    // Only Plain comes here, since CanRun has turned away whatever has no case above.
    default: return SearchBlockPlain;
    }
}
