#pragma once
// A cell address of the reel grid: column 0 is the leftmost, row 0 the lowest visible row, row 3
// the hidden view parked above the top row.

#include "engine/core/Math.h"

#include <string>

struct RCCell {
    int column = 0;
    int row = 0;

    constexpr RCCell() = default;
    constexpr RCCell(int column_, int row_) : column(column_), row(row_) { }

    static constexpr RCCell Zero() { return {0, 0}; }
    static constexpr RCCell One() { return {1, 1}; }
    static constexpr RCCell Up() { return {0, 1}; }
    static constexpr RCCell Down() { return {0, -1}; }
    static constexpr RCCell Right() { return {1, 0}; }
    static constexpr RCCell Left() { return {-1, 0}; }

    constexpr RCCell NextColumn() const { return {column + 1, row}; }
    constexpr RCCell NextRow() const { return {column, row + 1}; }
    constexpr RCCell PreviousColumn() const { return {column - 1, row}; }
    constexpr RCCell PreviousRow() const { return {column, row - 1}; }

    constexpr RCCell operator+(RCCell o) const { return {column + o.column, row + o.row}; }
    constexpr RCCell operator-(RCCell o) const { return {column - o.column, row - o.row}; }
    constexpr bool operator==(const RCCell&) const = default;

    // "2, 1"
    std::string ToString() const { return std::to_string(column) + ", " + std::to_string(row); }
};

// A tile size times a cell: the cell's offset in the grid.
constexpr engine::Vector2 operator*(engine::Vector2 size, RCCell cell)
{
    return {size.x * static_cast<float>(cell.column), size.y * static_cast<float>(cell.row)};
}
