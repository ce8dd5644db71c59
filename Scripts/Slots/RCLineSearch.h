#pragma once
// The run search of many paylines at once. Lines are laid out in blocks of 16, one byte per line
// for each place along them naming the cell there, so a block's symbols at one place are a single
// byte shuffle of the grid and its 16 runs grow side by side, without a branch on the symbols.

#include "Slots/RCSymbolGrid.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The grid as one byte per cell, column-major, and a 16th byte that is always blank.
using RCGridBytes = std::array<std::uint8_t, GridCells + 1>;

class RCLineBlocks {
public:
    static constexpr int Lanes = 16;
    // What a line reads past its end: the blank 16th byte, which ends a run like a blank view.
    static constexpr std::uint8_t NoCell = GridCells;

    using Lane = std::array<std::uint8_t, Lanes>;

    RCLineBlocks() = default;
    // Each line as cell indices, in line order, no cell twice.
    explicit RCLineBlocks(std::span<const std::vector<std::uint8_t>> lines);

    int lineCount() const { return _lineCount; }
    int blockCount() const { return (_lineCount + Lanes - 1) / Lanes; }
    // The longest line.
    int places() const { return _places; }
    // The cells of a block's lines at one place along them.
    const Lane& At(int block, int place) const
    {
        return _cells[static_cast<std::size_t>(block * _places + place)];
    }

private:
    int _lineCount = 0;
    int _places = 0;
    std::vector<Lane> _cells;
};

// The run of each line of a block, by lane: the paying type and the length. A line whose run is
// wilds alone, or that has no run, holds SymbolWild; lanes past the last line hold runs of 0.
struct RCBlockRuns {
    alignas(16) RCLineBlocks::Lane type{};
    alignas(16) RCLineBlocks::Lane count{};
};

// The grid's bytes; false when a cell holds a type outside the enumeration.
bool ReadGrid(const RCSymbolGrid& grid, RCGridBytes& out);

// True where the byte-shuffle search runs on this processor.
bool HasVectorLineSearch();
// Fills `out` with the runs of a block's lines and returns the lanes, as bits, whose run is at
// least `shortest[type]` long; `shortest` is indexed by type, each entry 1 to 16.
// The shuffle search; only where HasVectorLineSearch.
std::uint32_t SearchBlockVector(const RCLineBlocks& lines, int block, const RCGridBytes& grid,
                                const RCLineBlocks::Lane& shortest, RCBlockRuns& out);
// The same through the run builder, line by line.
std::uint32_t SearchBlockPlain(const RCLineBlocks& lines, int block, const RCGridBytes& grid,
                               const RCLineBlocks::Lane& shortest, RCBlockRuns& out);
