// Test helper: boards built from the solved one.
#pragma once

#include <utility>

#include "core/Board.h"

namespace fixture {

// The solved board: tiles 1..15 in reading order, the empty cell bottom right.
inline core::Grid Solved() {
    core::Grid g{};
    core::SetSolved(g);
    return g;
}

// The solved board with the empty cell moved to `blank` along row 4 and then up its
// column, so that every other cell still holds a tile.
inline core::Grid BlankAt(core::Cell blank) {
    core::Grid g{};
    core::SetSolved(g);
    for (int column = 4; column > blank.column; --column) {
        std::swap(g[column][4], g[column - 1][4]);
    }
    for (int row = 4; row > blank.row; --row) {
        std::swap(g[blank.column][row], g[blank.column][row - 1]);
    }
    return g;
}

}  // namespace fixture
