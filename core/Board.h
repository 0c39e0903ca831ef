// core: the board grid of the puzzle and the rules that read and change it.
// Plain C++; nothing here knows about windows or drawing.
#pragma once

#include <array>
#include <cstdint>

namespace core {

// The number of the empty cell. Tiles are 1..15.
inline constexpr std::int32_t BlankTile = 16;

// A 6×6 grid indexed [column][row]. Play cells have both indices in 1..4; the ring
// of cells with an index of 0 or 5 always holds 0, so every neighbour of a play cell
// can be read without a range test and a border neighbour reads as "no tile".
using Grid = std::array<std::array<std::int32_t, 6>, 6>;

// A play cell, 1-based.
struct Cell {
    std::int32_t column;
    std::int32_t row;
    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class Direction { Left, Right, Up, Down };

// Fills the grid with the solved arrangement: all 36 cells 0, then 1..16 row by row.
void SetSolved(Grid& grid);

// Writes the cell holding BlankTile into column and row. Scans row by row from the
// top, each row from the left, and stops at the first hit; the out-parameters are
// written only at that hit (a grid without a blank leaves them untouched).
void FindBlank(const Grid& grid, std::int32_t& column, std::int32_t& row);

// 1 when the play cells hold 1..16 in reading order, else 0. Stops at the first
// cell that differs.
std::int32_t IsComplete(const Grid& grid);

// The cell one step from `from` in the given direction (it may lie in the border).
Cell Neighbour(Cell from, Direction direction);

// The grid side of a slide: the tile at `from` moves one cell in `direction`, into
// the empty cell. `tile` is the number read from `from` before the animation; two
// writes follow, in this order: `from` := BlankTile, then the destination := tile.
// The destination is not checked; callers slide only into the empty cell.
void ApplySlide(Grid& grid, Cell from, Direction direction, std::int32_t tile);

// Mouse rule: true when the neighbour of play cell `cell` in `direction` lies inside
// the board (tested on the column or row first) and holds BlankTile.
bool BlankBeside(const Grid& grid, Cell cell, Direction direction);

// Key rule: the value of the neighbour of `cell` in `direction`, read without a range
// test; a border cell reads 0, meaning that no tile can come from that side.
std::int32_t ValueBeside(const Grid& grid, Cell cell, Direction direction);

// Whether some sequence of slides brings the grid to the solved arrangement. The grid
// must hold a full arrangement of 1..16 in its play cells.
bool IsSolvable(const Grid& grid);

}  // namespace core
