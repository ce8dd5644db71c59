#pragma once
// The stopped reel window as plain types: 5 columns of 3 visible rows, what win evaluation reads.

#include "Slots/RCCell.h"
#include "Slots/RCSymbolType.h"

#include <array>
#include <cstdint>

inline constexpr int ReelColumns = 5;
inline constexpr int ReelRows = 3;
inline constexpr int GridCells = ReelColumns * ReelRows;

constexpr bool IsVisibleCell(RCCell cell)
{
    return cell.column >= 0 && cell.column < ReelColumns && cell.row >= 0 && cell.row < ReelRows;
}
// Column-major: the three rows of column 0 first.
constexpr int CellIndex(RCCell cell) { return cell.column * ReelRows + cell.row; }
constexpr RCCell CellAtIndex(int index) { return {index / ReelRows, index % ReelRows}; }

struct RCSymbolGrid {
    // A blank view stands here as SymbolNone.
    std::array<RCSymbolType, GridCells> types{};

    // The cell must be visible.
    RCSymbolType operator[](RCCell cell) const { return types[static_cast<std::size_t>(CellIndex(cell))]; }
    RCSymbolType& operator[](RCCell cell) { return types[static_cast<std::size_t>(CellIndex(cell))]; }
};
