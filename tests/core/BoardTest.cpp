// The board grid: the solved fill, the blank search, the completion test, the grid
// side of a slide, the two kinds of neighbour read and the solvability test.
#include "core/Board.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Boards.h"

namespace {

using core::BlankTile;
using core::Cell;
using core::Direction;
using core::Grid;
using fixture::Solved;

// Builds a grid from four rows of play cells; the border is 0.
Grid FromRows(const std::array<std::array<std::int32_t, 4>, 4>& rows) {
    // Value-initialising zeroes all cells, and the loops below write only indices 1 to 4, so the
    // border ring stays 0.
    Grid g{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The literal is indexed by row then column and from 0, the grid by column then row
            // and from 1. So rows[0][3], the fourth number of the first line, lands in g[4][1].
            g[c + 1][r + 1] = rows[r][c];
        }
    }
    return g;
}

TEST(SetSolved, FillsPlayCellsInReadingOrderAndClearsTheBorder) {
    Grid g;
    for (auto& column : g) {
        column.fill(99);  // whatever was there before must go, border included
    }
    core::SetSolved(g);
    // The loops run from 0 to 5, not 1 to 4, so the border ring is checked along with the play
    // cells.
    for (int column = 0; column <= 5; ++column) {
        for (int row = 0; row <= 5; ++row) {
            const bool play = column >= 1 && column <= 4 && row >= 1 && row <= 4;
            // Cell (3,2) expects (2 - 1) * 4 + 3 = 7, and the corner (4,4) expects 16, the value
            // that marks the blank.
            const int expected = play ? (row - 1) * 4 + column : 0;
            EXPECT_EQ(g[column][row], expected) << "cell " << column << "," << row;
        }
    }
    EXPECT_EQ(core::IsComplete(g), 1);
}

TEST(IsComplete, OneExchangeAwayFromSolvedIsNotComplete) {
    struct Case {
        const char* what;
        Cell a, b;
    };
    const Case cases[] = {
        {"15 at (4,4), the empty cell at (3,4)", {3, 4}, {4, 4}},
        {"the first two cells exchanged", {1, 1}, {2, 1}},
    };
    for (const Case& c : cases) {
        Grid g = Solved();
        // The first case leaves 16 at (3,4) and 15 in the corner. The second keeps the blank at
        // home, so a check of the blank's place alone would wrongly call it complete.
        std::swap(g[c.a.column][c.a.row], g[c.b.column][c.b.row]);
        EXPECT_EQ(core::IsComplete(g), 0) << c.what;
    }
}

class FindBlankAt : public ::testing::TestWithParam<Cell> {};

TEST_P(FindBlankAt, ReportsTheCellThatHoldsTheBlank) {
    const Cell at = GetParam();
    Grid g = Solved();
    // For the parameter (4,4) this swaps the corner with itself and the board stays solved. The
    // outputs below start at -1, which is no cell, so a search that writes nothing fails.
    std::swap(g[at.column][at.row], g[4][4]);
    std::int32_t column = -1;
    std::int32_t row = -1;
    core::FindBlank(g, column, row);
    EXPECT_EQ(column, at.column);
    EXPECT_EQ(row, at.row);
}

INSTANTIATE_TEST_SUITE_P(Cells, FindBlankAt,
                         ::testing::Values(Cell{1, 1}, Cell{4, 4}, Cell{3, 4}, Cell{4, 1},
                                           Cell{2, 3}));

TEST(FindBlank, LeavesOutParametersAloneWithoutABlank) {
    Grid g{};  // all 0, as before the first fill
    // Both values lie outside the grid and differ from each other, so a default written by the
    // search, or the two outputs exchanged, would show.
    std::int32_t column = 7;
    std::int32_t row = 9;
    core::FindBlank(g, column, row);
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 9);
}

TEST(FindBlank, StopsAtTheFirstBlankInReadingOrder) {
    Grid g = Solved();
    g[2][3] = BlankTile;  // a second blank earlier in reading order than (4,4)
    std::int32_t column = 0;
    std::int32_t row = 0;
    core::FindBlank(g, column, row);
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ((Cell{column, row}), (Cell{2, 3}));
}

// The two cells must be neighbours, with the direction leading from the tile to the blank and the
// back direction its opposite. Otherwise the expected grid in the test does not describe a slide.
struct SlideCase {
    const char* name;
    Cell blank;  // where the empty cell starts
    Cell from;   // the tile that moves
    Direction direction;
    Direction back;
};

class GridSlide : public ::testing::TestWithParam<SlideCase> {};

TEST_P(GridSlide, ExchangesTileAndBlankAndTheReverseRestores) {
    const SlideCase& t = GetParam();
    Grid start = Solved();
    std::swap(start[t.blank.column][t.blank.row], start[4][4]);

    Grid g = start;
    // The value is read before the slide, because afterwards this cell holds the blank. In the
    // "Right" case it is 15, at (3,4).
    const std::int32_t tile = g[t.from.column][t.from.row];
    core::ApplySlide(g, t.from, t.direction, tile);

    Grid expected = start;
    expected[t.from.column][t.from.row] = BlankTile;
    expected[t.blank.column][t.blank.row] = tile;
    // Comparing whole grids also catches a stray write to another tile or to the border.
    EXPECT_EQ(g, expected);

    // The tile now stands where the blank was, so the reverse slide starts from that cell.
    core::ApplySlide(g, t.blank, t.back, tile);
    EXPECT_EQ(g, start);
}

// Right and Down start with the blank in the bottom-right corner, Left and Up with it in the
// top-left one, since each direction needs a tile on the opposite side of the blank.
INSTANTIATE_TEST_SUITE_P(
    Directions, GridSlide,
    ::testing::Values(SlideCase{"Right", {4, 4}, {3, 4}, Direction::Right, Direction::Left},
                      SlideCase{"Down", {4, 4}, {4, 3}, Direction::Down, Direction::Up},
                      SlideCase{"Left", {1, 1}, {2, 1}, Direction::Left, Direction::Right},
                      SlideCase{"Up", {1, 1}, {1, 2}, Direction::Up, Direction::Down}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridSlide, LastMoveFromSolvedAndBack) {
    Grid g = Solved();
    core::ApplySlide(g, {3, 4}, Direction::Right, g[3][4]);
    EXPECT_EQ(g[4][4], 15);
    EXPECT_EQ(g[3][4], BlankTile);
    EXPECT_EQ(core::IsComplete(g), 0);
    std::int32_t column = 0;
    std::int32_t row = 0;
    core::FindBlank(g, column, row);
    EXPECT_EQ((Cell{column, row}), (Cell{3, 4}));

    // After the first slide tile 15 is in the corner, so the way back starts at (4,4) and not at
    // (3,4).
    core::ApplySlide(g, {4, 4}, Direction::Left, g[4][4]);
    EXPECT_EQ(g, Solved());
}

TEST(BlankBeside, TestsTheRangeBeforeReading) {
    // A blank planted in the border ring must never be seen by the range-tested read.
    Grid g = Solved();
    for (int i = 0; i <= 5; ++i) {
        g[0][i] = g[5][i] = g[i][0] = g[i][5] = BlankTile;
    }
    // Each cell sits on the edge that its direction points across. Left of (1,2) is g[0][2], which
    // holds a planted blank, so a read without the range test would return true.
    EXPECT_FALSE(core::BlankBeside(g, {1, 2}, Direction::Left));
    EXPECT_FALSE(core::BlankBeside(g, {4, 2}, Direction::Right));
    EXPECT_FALSE(core::BlankBeside(g, {2, 1}, Direction::Up));
    EXPECT_FALSE(core::BlankBeside(g, {2, 4}, Direction::Down));
}

TEST(BlankBeside, FindsTheBlankOnEachSideAndNotDiagonally) {
    const Grid g = FromRows({{{1, 2, 3, 4}, {5, 16, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 6}}});
    // The direction is the side looked at from the given cell: the blank is at (2,2), so (3,2)
    // finds it on its left.
    EXPECT_TRUE(core::BlankBeside(g, {3, 2}, Direction::Left));
    EXPECT_TRUE(core::BlankBeside(g, {1, 2}, Direction::Right));
    EXPECT_TRUE(core::BlankBeside(g, {2, 3}, Direction::Up));
    EXPECT_TRUE(core::BlankBeside(g, {2, 1}, Direction::Down));
    for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        EXPECT_FALSE(core::BlankBeside(g, {3, 3}, d));  // diagonal to the blank
    }
}

TEST(ValueBeside, ReadsTheBorderAsNoTile) {
    const Grid g = Solved();
    EXPECT_EQ(core::ValueBeside(g, {4, 4}, Direction::Right), 0);
    EXPECT_EQ(core::ValueBeside(g, {4, 4}, Direction::Down), 0);
    // The left neighbour (3,4) holds 15 and the upper one (4,3) holds 12, so mixing up column and
    // row would give the wrong number.
    EXPECT_EQ(core::ValueBeside(g, {4, 4}, Direction::Left), 15);
    EXPECT_EQ(core::ValueBeside(g, {4, 4}, Direction::Up), 12);
    EXPECT_EQ(core::ValueBeside(g, {1, 1}, Direction::Left), 0);
    EXPECT_EQ(core::ValueBeside(g, {1, 1}, Direction::Up), 0);
}

struct SolvableCase {
    const char* name;
    std::array<std::array<std::int32_t, 4>, 4> rows;
    bool solvable;
};

class Solvability : public ::testing::TestWithParam<SolvableCase> {};

TEST_P(Solvability, MatchesKnownBoards) {
    // On a board four wide, an arrangement can be solved when its inversions, counted without the
    // blank, plus the number of rows the blank stands above the bottom make an even sum.
    // OneSlideDown has 3 + 1 = 4 and BlankWalkedToTopLeft 9 + 3 = 12, both solvable. Exchanging
    // two neighbouring tiles in the latter gives 10 + 3 = 13, which is not. Counting inversions
    // alone would get the first two wrong.
    EXPECT_EQ(core::IsSolvable(FromRows(GetParam().rows)), GetParam().solvable);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, Solvability,
    ::testing::Values(
        SolvableCase{
            "Solved", {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}}, true},
        // The famous fourteen-fifteen puzzle: no sequence of slides solves it.
        SolvableCase{"FourteenFifteen",
                     {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 15, 14, 16}}},
                     false},
        // One slide down from solved (12 moved into the corner).
        SolvableCase{"OneSlideDown",
                     {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 16}, {13, 14, 15, 12}}},
                     true},
        // The blank moved from the corner to the top-left along the edges.
        SolvableCase{"BlankWalkedToTopLeft",
                     {{{16, 1, 2, 3}, {5, 6, 7, 4}, {9, 10, 11, 8}, {13, 14, 15, 12}}},
                     true},
        // The same with two tiles exchanged.
        SolvableCase{"BlankTopLeftTwoExchanged",
                     {{{16, 2, 1, 3}, {5, 6, 7, 4}, {9, 10, 11, 8}, {13, 14, 15, 12}}},
                     false},
        // Fully reversed tiles with the blank in the corner: 105 inversions, odd.
        SolvableCase{
            "Reversed", {{{15, 14, 13, 12}, {11, 10, 9, 8}, {7, 6, 5, 4}, {3, 2, 1, 16}}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
