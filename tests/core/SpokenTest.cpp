// What a screen reader hears of the board: cell names from the grid and the sentence of
// each move, with the row before the column and the tile's new place.
#include "core/Spoken.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "tests/support/Boards.h"
#include "tests/support/TestLocale.h"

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

// What the input itself says, from the plans that play makes: the slide's sentence, the
// sentence for an arrow that moves nothing (at an edge, or on a locked board), and
// silence for presses and keys that are not arrows.
TEST(PlanSentence, TellsOfTheSlideOrOfAnArrowThatMovesNothing) {
    // The empty cell at (4, 4) of the solved board: column 4 ends the board on the right
    // and row 4 at the bottom.
    const core::Grid board = BlankAt({4, 4});
    struct Case {
        const char* what;
        core::Plan plan;
        const char* sentence;
    } const cases[] = {
        {"a press beside the empty cell", core::PlanPress(board, 0, 3 * 32 + 5, 2 * 32 + 5),
         "Tile 12 moved down, now row 4, column 4"},
        {"a press on the empty cell", core::PlanPress(board, 0, 3 * 32 + 5, 3 * 32 + 5), ""},
        {"a press on a locked board", core::PlanPress(board, 1, 3 * 32 + 5, 2 * 32 + 5), ""},
        {"Right, the tile left of the empty cell",
         core::PlanKey(board, {4, 4}, 0, 0, core::KeyRight),
         "Tile 15 moved right, now row 4, column 4"},
        {"Left at the right edge", core::PlanKey(board, {4, 4}, 0, 0, core::KeyLeft),
         "No tile can move that way"},
        {"Up at the bottom edge", core::PlanKey(board, {4, 4}, 0, 0, core::KeyUp),
         "No tile can move that way"},
        {"Left, reversed", core::PlanKey(board, {4, 4}, 0, 1, core::KeyLeft),
         "Tile 15 moved right, now row 4, column 4"},
        {"an arrow on a locked board", core::PlanKey(board, {4, 4}, 1, 0, core::KeyRight),
         "No tile can move that way"},
        {"a letter", core::PlanKey(board, {4, 4}, 0, 0, 'A'), ""},
        {"a letter on a locked board", core::PlanKey(board, {4, 4}, 1, 0, 'A'), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::PlanSentence(board, c.plan), c.sentence) << c.what;
    }
}

// The same sentences from the build's catalogues, in the language LANGUAGE names over
// the tests' own locale: the numbers in the places the language puts them.
class InLanguage {
  public:
    explicit InLanguage(const char* language) {
        ::setenv("LANGUAGE", language, 1);
        EXPECT_NE(std::setlocale(LC_ALL, TestLocale), nullptr)
            << TestLocale << " is not in LOCPATH ("
            << (std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "unset") << ")";
        ::bindtextdomain(VARROWIN_TEXT_DOMAIN, VARROWIN_LOCALE_DIR);
        ::bind_textdomain_codeset(VARROWIN_TEXT_DOMAIN, "UTF-8");
    }
    ~InLanguage() {
        ::unsetenv("LANGUAGE");
        std::setlocale(LC_ALL, "C");
    }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

TEST(Spoken, SpeaksThePlayersLanguage) {
    // Row 4 reads 13, 10, 14, 15 and the empty cell is at row 3, column 2.
    const core::Grid board = BlankAt({2, 3});
    struct Case {
        const char* language;
        const char* tile;   // the cell at row 4, column 3
        const char* empty;  // the empty cell
        const char* moved;  // tile 10 up to row 3, column 2
        const char* noMove;
    } const cases[] = {
        {"de", "Stein 14, Zeile 4, Spalte 3", "Leeres Feld, Zeile 3, Spalte 2",
         "Stein 10 nach oben geschoben, jetzt Zeile 3, Spalte 2",
         "Kein Stein kann in diese Richtung"},
        {"ja", "14 番のタイル、4 行目、3 列目", "空きマス、3 行目、2 列目",
         "10 番のタイルを上へ移動、現在 3 行目、2 列目", "その方向に動かせるタイルはありません"},
        {"fr", "Pièce 14, ligne 4, colonne 3", "Case vide, ligne 3, colonne 2",
         "Pièce 10 déplacée vers le haut, maintenant ligne 3, colonne 2",
         "Aucune pièce ne peut aller dans ce sens"},
        // A language without a catalogue, and English: the program's own sentences.
        {"sw", "Tile 14, row 4, column 3", "Empty cell, row 3, column 2",
         "Tile 10 moved up, now row 3, column 2", "No tile can move that way"},
        {"en_GB", "Tile 14, row 4, column 3", "Empty cell, row 3, column 2",
         "Tile 10 moved up, now row 3, column 2", "No tile can move that way"},
    };
    for (const Case& c : cases) {
        const InLanguage language(c.language);
        EXPECT_EQ(core::CellName(board, {3, 4}), c.tile) << c.language;
        EXPECT_EQ(core::CellName(board, {2, 3}), c.empty) << c.language;
        EXPECT_EQ(core::MovedSentence(10, {Direction::Up, {2, 4}}), c.moved) << c.language;
        EXPECT_EQ(core::NoMoveSentence(), c.noMove) << c.language;
    }
}

}  // namespace
