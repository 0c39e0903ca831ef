// The play-input decisions: which cell a press hits, the lines a press or a key writes,
// the slide it asks for, and the completion step.
#include "core/Play.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Boards.h"

namespace {

using core::BlankTile;
using core::Cell;
using core::Direction;
using core::Grid;
using core::Move;
using fixture::BlankAt;
using fixture::Solved;
using Lines = std::vector<std::string>;

// Turns an optional move into text, so that the tests can compare two of them with EXPECT_EQ and a
// failure names the direction and the starting cell.
std::string Describe(const std::optional<Move>& move) {
    if (!move) {
        return "none";
    }
    // Indexed by the enum's numeric value, so the order must follow core::Direction. Another
    // enumerator there needs a name here too, or the lookup reads past the end of the array.
    const char* names[] = {"Left", "Right", "Up", "Down"};
    return std::string(names[static_cast<int>(move->direction)]) + " from " +
           std::to_string(move->from.column) + "," + std::to_string(move->from.row);
}

struct PressCase {
    const char* what;
    Grid board;
    // The lock: 0 leaves the board open to play, and other values, negative ones included, lock
    // it.
    int completed;
    // The press in pixels from the board's top-left corner; the cases include points outside the
    // board.
    int x, y;
    Lines lines;
    std::optional<Move> move;
    // Whether the plan asks for the completion step. A press on a tile of an open board does so
    // even when the tile cannot slide; a press on the blank, outside the board or on a locked one
    // does not.
    bool completion;
};

TEST(PlanPress, FollowsTheStepsInOrder) {
    const Grid solved = Solved();
    const Grid middle = BlankAt({2, 2});
    // A pixel's cell is x / 32 + 1: 31 gives 1, 32 gives 2, 127 gives 4, and 128 gives 5, which is
    // off the board. Because integer division truncates towards zero, -1 still gives 1, while -32
    // gives 0 and is rejected. For a slide, (70, 40) is cell (3,2), to the right of the blank at
    // (2,2), so its tile goes left.
    const PressCase cases[] = {
        // Which cell a pixel hits: division truncates, cells are 32 pixels.
        {"top-left pixel", solved, 0, 0, 0, {"X:1Y:1"}, std::nullopt, true},
        {"last pixel of the first cell", solved, 0, 31, 31, {"X:1Y:1"}, std::nullopt, true},
        {"first pixel of the second column", solved, 0, 32, 0, {"X:2Y:1"}, std::nullopt, true},
        {"bottom-right pixel", solved, 0, 127, 127, {"X:4Y:4"}, std::nullopt, false},
        {"right of the board", solved, 0, 128, 5, {}, std::nullopt, false},
        {"below the board", solved, 0, 5, 128, {}, std::nullopt, false},
        {"left of the board, truncated to column 1",
         solved,
         0,
         -1,
         40,
         {"X:1Y:2"},
         std::nullopt,
         true},
        {"a whole cell left of the board", solved, 0, -32, 40, {}, std::nullopt, false},
        // The empty cell, a locked board, a diagonal.
        {"the empty cell", middle, 0, 40, 40, {"X:2Y:2"}, std::nullopt, false},
        {"locked", middle, 1, 40, 8, {"X:2Y:1"}, std::nullopt, false},
        {"any lock value", middle, -3, 40, 8, {"X:2Y:1"}, std::nullopt, false},
        {"diagonal", middle, 0, 8, 8, {"X:1Y:1"}, std::nullopt, true},
        {"two cells away", middle, 0, 100, 40, {"X:4Y:2"}, std::nullopt, true},
        // The four neighbours of the empty cell at (2, 2).
        {"right of the blank",
         middle,
         0,
         70,
         40,
         {"X:3Y:2", "左へ"},
         Move{Direction::Left, {3, 2}},
         true},
        {"left of the blank",
         middle,
         0,
         10,
         40,
         {"X:1Y:2", "右へ"},
         Move{Direction::Right, {1, 2}},
         true},
        {"below the blank",
         middle,
         0,
         40,
         70,
         {"X:2Y:3", "上へ"},
         Move{Direction::Up, {2, 3}},
         true},
        {"above the blank",
         middle,
         0,
         40,
         10,
         {"X:2Y:1", "下へ"},
         Move{Direction::Down, {2, 1}},
         true},
        // The last move of a game: 15 beside the empty cell at (3, 4).
        {"the last move",
         BlankAt({3, 4}),
         0,
         100,
         100,
         {"X:4Y:4", "左へ"},
         Move{Direction::Left, {4, 4}},
         true},
    };
    for (const PressCase& c : cases) {
        const core::Plan plan = core::PlanPress(c.board, c.completed, c.x, c.y);
        // The order of the lines counts: the cell comes first, then the direction if a tile
        // slides. A locked board still gets its cell line.
        EXPECT_EQ(plan.lines, c.lines) << c.what;
        EXPECT_EQ(Describe(plan.move), Describe(c.move)) << c.what;
        EXPECT_EQ(plan.completion, c.completion) << c.what;
    }
}

struct KeyCase {
    const char* what;
    // Serves twice: it builds the board and is passed to PlanKey as the blank's position, so the
    // two always agree.
    Cell blank;
    int completed;
    int keyMode;
    std::uint16_t key;
    Lines lines;
    std::optional<Move> move;
};

TEST(PlanKey, MapsTheArrowsAndStopsAtTheBorder) {
    using core::KeyDown, core::KeyLeft, core::KeyRight, core::KeyUp;
    // The first line is the blank's column and row, so a blank at (2,3) gives "2:3". In the normal
    // mapping Right moves the tile to the left of the blank, (3,4) for a blank in the corner. In
    // the reverse mapping Left sends the blank that way, which is the same slide. An arrow at the
    // border still writes its line but plans no move; a locked board writes only the position.
    const KeyCase cases[] = {
        // Normal mapping, empty cell in the corner: the arrow is the way a tile moves.
        {"normal left at the border", {4, 4}, 0, 0, KeyLeft, {"4:4", "左（キー押）"}, std::nullopt},
        {"normal right",
         {4, 4},
         0,
         0,
         KeyRight,
         {"4:4", "右（キー押）"},
         Move{Direction::Right, {3, 4}}},
        {"normal up at the border", {4, 4}, 0, 0, KeyUp, {"4:4", "上（キー押）"}, std::nullopt},
        {"normal down",
         {4, 4},
         0,
         0,
         KeyDown,
         {"4:4", "下（キー押）"},
         Move{Direction::Down, {4, 3}}},
        // Reverse mapping: the arrow is the way the empty cell moves.
        {"reverse left",
         {4, 4},
         0,
         1,
         KeyLeft,
         {"4:4", "左（キー押）"},
         Move{Direction::Right, {3, 4}}},
        {"reverse right at the border",
         {4, 4},
         0,
         1,
         KeyRight,
         {"4:4", "右（キー押）"},
         std::nullopt},
        {"reverse up", {4, 4}, 0, 1, KeyUp, {"4:4", "上（キー押）"}, Move{Direction::Down, {4, 3}}},
        {"reverse down at the border",
         {4, 4},
         0,
         1,
         KeyDown,
         {"4:4", "下（キー押）"},
         std::nullopt},
        // Inside the board every arrow moves a tile, in both mappings.
        {"normal left inside",
         {2, 3},
         0,
         0,
         KeyLeft,
         {"2:3", "左（キー押）"},
         Move{Direction::Left, {3, 3}}},
        {"normal up inside",
         {2, 3},
         0,
         0,
         KeyUp,
         {"2:3", "上（キー押）"},
         Move{Direction::Up, {2, 4}}},
        {"reverse right inside",
         {2, 3},
         0,
         1,
         KeyRight,
         {"2:3", "右（キー押）"},
         Move{Direction::Left, {3, 3}}},
        {"reverse down inside",
         {2, 3},
         0,
         1,
         KeyDown,
         {"2:3", "下（キー押）"},
         Move{Direction::Up, {2, 4}}},
        {"normal right at the left border",
         {1, 1},
         0,
         0,
         KeyRight,
         {"1:1", "右（キー押）"},
         std::nullopt},
        // Only 1 selects the reverse mapping.
        {"key mode 2 is normal",
         {4, 4},
         0,
         2,
         KeyRight,
         {"4:4", "右（キー押）"},
         Move{Direction::Right, {3, 4}}},
        // Other keys, and a locked board.
        {"a letter", {4, 4}, 0, 0, 'A', {"4:4", "キー押"}, std::nullopt},
        {"space", {2, 3}, 0, 1, 0x20, {"2:3", "キー押"}, std::nullopt},
        {"locked arrow", {4, 4}, 1, 0, KeyRight, {"4:4"}, std::nullopt},
        {"locked letter", {3, 1}, 1, 0, 'Q', {"3:1"}, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        const core::Plan plan =
            core::PlanKey(BlankAt(c.blank), c.blank, c.completed, c.keyMode, c.key);
        EXPECT_EQ(plan.lines, c.lines) << c.what;
        EXPECT_EQ(Describe(plan.move), Describe(c.move)) << c.what;
        // For keys the completion step depends on the lock alone: a letter, or an arrow that moves
        // nothing, asks for it too. This differs from a press, where the cell that was hit matters
        // as well.
        EXPECT_EQ(plan.completion, c.completed == 0) << c.what;
    }
}

TEST(PlanKey, NamesATileThatLiesBesideTheEmptyCell) {
    // Whatever the arrangement, a planned move starts on a tile next to the empty cell
    // and goes into it.
    for (int column = 1; column <= 4; ++column) {
        for (int row = 1; row <= 4; ++row) {
            const Grid board = BlankAt({column, row});
            for (int mode : {0, 1}) {
                for (std::uint16_t key = 0x25; key <= 0x28; ++key) {
                    const core::Plan plan = core::PlanKey(board, {column, row}, 0, mode, key);
                    // A plan without a move is valid here: with the blank in a corner only two
                    // tiles lie beside it, so the other two directions have nothing to slide.
                    if (plan.move) {
                        const Cell from = plan.move->from;
                        EXPECT_NE(board[from.column][from.row], BlankTile);
                        // Looks from the tile in its direction of travel, so it fails both for a
                        // tile that is not a neighbour and for a neighbour sent the wrong way.
                        EXPECT_TRUE(core::BlankBeside(board, from, plan.move->direction));
                    }
                }
            }
        }
    }
}

TEST(CompletionStep, ReportsTheResultAndTheCompletion) {
    const core::Completion done = core::CompletionStep(Solved());
    EXPECT_EQ(done.lines, (Lines{"結果1", "○完成！！"}));
    EXPECT_TRUE(done.complete);
    // This board is one slide short of solved, with 15 in the corner, so the result is 0 and the
    // second line must be absent.
    const core::Completion notYet = core::CompletionStep(BlankAt({3, 4}));
    EXPECT_EQ(notYet.lines, (Lines{"結果0"}));
    EXPECT_FALSE(notYet.complete);
}

// The characters of UTF-8 text, each as its bytes.
std::set<std::string> CharactersOf(const std::string& text) {
    // A set, so repeated characters are kept once; empty text gives an empty set.
    std::set<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        // Starting at 1 guarantees progress: even a stray continuation byte is taken as a
        // character of its own, and the outer loop ends.
        std::size_t length = 1;
        // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80. "左"
        // is E5 B7 A6: the last two bytes match, the length grows to 3, and the next lead byte or
        // the end of the text stops the loop.
        while (i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        characters.insert(text.substr(i, length));
        i += length;
    }
    return characters;
}

TEST(LogSample, HoldsEveryCharacterOfEveryLine) {
    const std::set<std::string> sample = CharactersOf(core::LogSample());
    // Gathers what the planning functions really write, so a changed text in one of them is
    // checked against the sample without a list to keep up here.
    Lines lines;
    for (int column = 1; column <= 4; ++column) {
        for (int row = 1; row <= 4; ++row) {
            const Grid board = BlankAt({column, row});
            for (int cell = 0; cell < 16; ++cell) {
                // Presses the top-left pixel of each cell in reading order: cell 6 gives x = 2 *
                // 32 = 64 and y = 1 * 32 = 32, which is column 3, row 2.
                const core::Plan plan = core::PlanPress(board, 0, cell % 4 * 32, cell / 4 * 32);
                lines.insert(lines.end(), plan.lines.begin(), plan.lines.end());
            }
            // Both mappings and a key that is not an arrow, since each arrow and the other keys
            // write different text.
            for (int mode : {0, 1}) {
                for (std::uint16_t key : {0x25, 0x26, 0x27, 0x28, 0x41}) {
                    const core::Plan plan = core::PlanKey(board, {column, row}, 0, mode, key);
                    lines.insert(lines.end(), plan.lines.begin(), plan.lines.end());
                }
            }
            const core::Completion step = core::CompletionStep(board);
            lines.insert(lines.end(), step.lines.begin(), step.lines.end());
        }
    }
    // Adds the completion message explicitly, as it is written only for a solved board.
    for (const std::string& line : core::CompletionStep(Solved()).lines) {
        lines.push_back(line);
    }
    for (const std::string& line : lines) {
        for (const std::string& character : CharactersOf(line)) {
            // Checks one way only: the sample may hold further characters, but a character that is
            // in a line and not in the sample fails, named together with its line.
            EXPECT_EQ(sample.count(character), 1U) << "'" << character << "' of " << line;
        }
    }
}

}  // namespace
