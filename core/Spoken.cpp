// core: the cell names and the sentences of moves, whole sentences with the numbers put
// in by the catalogue's placeholders, so that a translation may order them as its
// language does.
#include "core/Spoken.h"

#include <libintl.h>

#include <cstdio>

namespace core {

namespace {

// A catalogue's sentence with its placeholders filled in. The sentences are short; one
// that would not fit is cut, never overrun.
template <class... Numbers>
std::string Filled(const char* format, Numbers... numbers) {
    char text[256];
    const int length = std::snprintf(text, sizeof text, format, numbers...);
    return length < 0 ? std::string() : std::string(text);
}

const char* Said(const char* text) {
    return ::dgettext(VARROWIN_TEXT_DOMAIN, text);
}

}  // namespace

std::string NoMoveSentence() {
    // TRANSLATORS: Spoken by the screen reader when an arrow key moves no tile (the empty
    // cell is at that edge of the board). Heard, not shown: no limit on its length.
    return Said("No tile can move that way");
}

std::string NewPuzzleSentence() {
    // TRANSLATORS: Spoken by the screen reader when RESET deals a new, shuffled board.
    // Heard, not shown.
    return Said("New puzzle");
}

std::string CellName(const Grid& grid, Cell cell) {
    const std::int32_t value = grid[cell.column][cell.row];
    if (value == BlankTile) {
        // TRANSLATORS: The screen reader's name of the empty cell of the board: %1$d is
        // its row (1 to 4, from the top), %2$d its column (1 to 4, from the left). Heard,
        // and shown in a screen reader's list of the cells.
        return Filled(Said("Empty cell, row %1$d, column %2$d"), cell.row, cell.column);
    }
    // TRANSLATORS: The screen reader's name of a cell of the board that holds a tile:
    // %1$d is the tile's number (1 to 15), %2$d the cell's row (1 to 4, from the top),
    // %3$d its column (1 to 4, from the left). Heard, and shown in a screen reader's list
    // of the cells.
    return Filled(Said("Tile %1$d, row %2$d, column %3$d"), value, cell.row, cell.column);
}

std::string MovedSentence(std::int32_t tile, const Move& move) {
    const Cell to = Neighbour(move.from, move.direction);
    const char* format = "";
    switch (move.direction) {
        case Direction::Left:
            // TRANSLATORS: Spoken by the screen reader after a move: %1$d is the tile's
            // number (1 to 15), %2$d the row (1 to 4, from the top) and %3$d the column
            // (1 to 4, from the left) of the cell it moved to. Heard, not shown.
            format = Said("Tile %1$d moved left, now row %2$d, column %3$d");
            break;
        case Direction::Right:
            // TRANSLATORS: As "Tile %1$d moved left ...", for a move to the right.
            format = Said("Tile %1$d moved right, now row %2$d, column %3$d");
            break;
        case Direction::Up:
            // TRANSLATORS: As "Tile %1$d moved left ...", for a move up.
            format = Said("Tile %1$d moved up, now row %2$d, column %3$d");
            break;
        case Direction::Down:
            // TRANSLATORS: As "Tile %1$d moved left ...", for a move down.
            format = Said("Tile %1$d moved down, now row %2$d, column %3$d");
            break;
    }
    return Filled(format, tile, to.row, to.column);
}

std::string PlanSentence(const Grid& board, const Plan& plan) {
    if (plan.move) {
        const Cell from = plan.move->from;
        return MovedSentence(board[from.column][from.row], *plan.move);
    }
    return plan.arrowWithoutMove ? NoMoveSentence() : "";
}

}  // namespace core
