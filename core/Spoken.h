// core: what the game says to a screen reader about the board: the name of each cell and
// the sentence that tells of a move, each a whole sentence of the player's language from
// the program's message catalogue (the C library's gettext; English where there is
// none). Plain C++; the window passes these texts on.
#pragma once

#include <cstdint>
#include <string>

#include "core/Board.h"
#include "core/Play.h"

namespace core {

// Said when an arrow key moves no tile (the empty cell lies at that edge of the board,
// or the board is locked): "No tile can move that way".
std::string NoMoveSentence();

// Said when RESET deals a new board: "New puzzle".
std::string NewPuzzleSentence();

// The name of a play cell from what the grid holds there: "Tile 6, row 2, column 2", or
// "Empty cell, row 4, column 4" for BlankTile.
std::string CellName(const Grid& grid, Cell cell);

// The sentence for a slide that has been made: the tile `tile`, which was at
// `move.from`, went one cell in `move.direction`: "Tile 10 moved up, now row 3,
// column 2".
std::string MovedSentence(std::int32_t tile, const Move& move);

// What a plan made on `board` (before its slide) says of itself: the sentence of its
// slide, NoMoveSentence for an arrow that moves no tile, or nothing.
std::string PlanSentence(const Grid& board, const Plan& plan);

}  // namespace core
