// What a screen reader hears of the board: cell names from the grid and the sentence of
// each move, with the row before the column and the tile's new place.
#include "core/Spoken.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Boards.h"

namespace {

using core::Cell;
using core::Direction;
using fixture::BlankAt;

TEST(CellName, NamesTheTileOrTheEmptyCellWithRowThenColumn) {
    // Row 4 reads 13, 10, 14, 15: the empty cell went left along it, then up column 2.
    const core::Grid board = BlankAt({2, 3});
    struct Case {
        Cell cell;
        const char* name;
    } const cases[] = {
        {{1, 1}, "Tile 1, row 1, column 1"},
        {{3, 1}, "Tile 3, row 1, column 3"},  // column and row not swapped
        {{2, 3}, "Empty cell, row 3, column 2"},
        {{2, 4}, "Tile 10, row 4, column 2"},
        {{3, 4}, "Tile 14, row 4, column 3"},
        {{4, 4}, "Tile 15, row 4, column 4"},
        {{1, 4}, "Tile 13, row 4, column 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::CellName(board, c.cell), c.name)
            << "cell " << c.cell.column << "," << c.cell.row;
    }
}

TEST(MovedSentence, GivesTheDirectionAndTheCellTheTileMovedTo) {
    struct Case {
        int tile;
        core::Move move;
        const char* sentence;
    } const cases[] = {
        {10, {Direction::Up, {2, 4}}, "Tile 10 moved up, now row 3, column 2"},
        {15, {Direction::Left, {4, 4}}, "Tile 15 moved left, now row 4, column 3"},
        {1, {Direction::Right, {1, 1}}, "Tile 1 moved right, now row 1, column 2"},
        {12, {Direction::Down, {4, 3}}, "Tile 12 moved down, now row 4, column 4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::MovedSentence(c.tile, c.move), c.sentence);
    }
}

}  // namespace
