// core: the board grid of the puzzle and the rules that read and change it.
#include "core/Board.h"

#include <cassert>

namespace core {

void SetSolved(Grid& grid) {
    for (auto& column : grid) {
        column.fill(0);
    }
    std::int32_t counter = 1;
    for (std::int32_t row = 1; row <= 4; ++row) {
        for (std::int32_t column = 1; column <= 4; ++column) {
            grid[column][row] = counter++;
        }
    }
}

void FindBlank(const Grid& grid, std::int32_t& column, std::int32_t& row) {
    for (std::int32_t r = 1; r <= 4; ++r) {
        for (std::int32_t c = 1; c <= 4; ++c) {
            if (grid[c][r] == BlankTile) {
                column = c;
                row = r;
                return;
            }
        }
    }
}

std::int32_t IsComplete(const Grid& grid) {
    std::int32_t expected = 1;
    for (std::int32_t row = 1; row <= 4; ++row) {
        for (std::int32_t column = 1; column <= 4; ++column) {
            if (grid[column][row] != expected) {
                return 0;
            }
            ++expected;
        }
    }
    return 1;
}

Cell Neighbour(Cell from, Direction direction) {
    switch (direction) {
        case Direction::Left:
            return {from.column - 1, from.row};
        case Direction::Right:
            return {from.column + 1, from.row};
        case Direction::Up:
            return {from.column, from.row - 1};
        case Direction::Down:
            return {from.column, from.row + 1};
    }
    assert(false && "unknown direction");
    return from;
}

void ApplySlide(Grid& grid, Cell from, Direction direction, std::int32_t tile) {
    const Cell to = Neighbour(from, direction);
    assert(to.column >= 1 && to.column <= 4 && to.row >= 1 && to.row <= 4);
    grid[from.column][from.row] = BlankTile;
    grid[to.column][to.row] = tile;
}

bool BlankBeside(const Grid& grid, Cell cell, Direction direction) {
    bool inside = false;
    switch (direction) {
        case Direction::Left:
            inside = cell.column >= 2;
            break;
        case Direction::Right:
            inside = cell.column <= 3;
            break;
        case Direction::Up:
            inside = cell.row >= 2;
            break;
        case Direction::Down:
            inside = cell.row <= 3;
            break;
    }
    if (!inside) {
        return false;
    }
    const Cell n = Neighbour(cell, direction);
    return grid[n.column][n.row] == BlankTile;
}

std::int32_t ValueBeside(const Grid& grid, Cell cell, Direction direction) {
    const Cell n = Neighbour(cell, direction);
    assert(n.column >= 0 && n.column <= 5 && n.row >= 0 && n.row <= 5);
    return grid[n.column][n.row];
}

bool IsSolvable(const Grid& grid) {
    // On a board four cells wide, a slide left or right keeps the reading order of
    // the tiles, and a slide up or down moves one tile past three others. So the
    // number of inversions among the fifteen tiles plus the row of the empty cell
    // keeps its parity; the solved board has 0 inversions and the empty cell in
    // row 4, so exactly the arrangements with an even sum can be solved.
    std::array<std::int32_t, 15> tiles{};
    std::size_t count = 0;
    std::int32_t blankRow = 0;
    for (std::int32_t row = 1; row <= 4; ++row) {
        for (std::int32_t column = 1; column <= 4; ++column) {
            const std::int32_t v = grid[column][row];
            if (v == BlankTile) {
                blankRow = row;
            } else if (count < tiles.size()) {
                tiles[count++] = v;
            }
        }
    }
    assert(count == tiles.size() && blankRow != 0);
    std::int32_t inversions = 0;
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (tiles[i] > tiles[j]) {
                ++inversions;
            }
        }
    }
    return (inversions + blankRow) % 2 == 0;
}

}  // namespace core
