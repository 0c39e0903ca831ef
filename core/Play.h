// core: what a mouse press on the play area or a key press asks of the game: the log
// lines to write, the slide to make, and whether the completion step follows. The game
// window carries the plan out; nothing here draws or changes the grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Board.h"

namespace core {

// The virtual-key codes of the arrow keys.
inline constexpr std::uint16_t KeyLeft = 0x25, KeyUp = 0x26, KeyRight = 0x27, KeyDown = 0x28;

// The key mapping that makes the arrow give the way the empty cell moves; any other
// value means the arrow gives the way a tile moves into it.
inline constexpr std::int32_t ReverseKeys = 1;

// A slide: the tile in `from` moves one cell in `direction`, into the empty cell.
struct Move {
    Direction direction;
    Cell from;
    friend bool operator==(const Move&, const Move&) = default;
};

// In order: add `lines` to the log, make `move` if there is one, then run the
// completion step if `completion` is set. `arrowWithoutMove` marks an arrow key that
// moves no tile (the empty cell lies at that edge, or the board is locked), which a
// screen reader is told of.
struct Plan {
    std::vector<std::string> lines;
    std::optional<Move> move;
    bool completion = false;
    bool arrowWithoutMove = false;
};

// Whether `key` is one of the four arrow keys.
bool IsArrowKey(std::uint16_t key);

// A press at pixel (x, y) of the play area. The cell is (x div 32 + 1, y div 32 + 1),
// truncating toward zero; outside the play cells nothing happens. Else its line
// "X:<column>Y:<row>"; then, unless the board is locked (`completed` not 0) or the
// cell is the empty one, the neighbour tests left, right, up, down, each only inside
// the board: the one beside the empty cell adds its line ("左へ" ...) and names the
// slide, and the completion step follows.
Plan PlanPress(const Grid& board, std::int32_t completed, std::int32_t x, std::int32_t y);

// A key with virtual-key code `key`, with the empty cell at `blank` (as FindBlank
// reports it). Always the empty cell's line "<column>:<row>"; unless the board is
// locked, an arrow's line and, when the neighbour of the empty cell that the mapping
// names holds a tile (a border cell reads 0), that slide; any other key adds "キー押".
// The completion step follows whenever the board is not locked.
Plan PlanKey(const Grid& board, Cell blank, std::int32_t completed, std::int32_t keyMode,
             std::uint16_t key);

// The completion step: the line "結果<0 or 1>", and "○完成！！" when the board is
// complete, in which case the whole picture is shown and the status line gets its text.
struct Completion {
    std::vector<std::string> lines;
    bool complete = false;
};
Completion CompletionStep(const Grid& board);

// Every character that the lines above can hold, in one string: what the log must have
// fonts for.
std::string LogSample();

}  // namespace core
