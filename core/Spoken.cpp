// core: the cell names and the sentences of moves.
#include "core/Spoken.h"

namespace core {

namespace {

std::string Place(Cell cell) {
    return "row " + std::to_string(cell.row) + ", column " + std::to_string(cell.column);
}

const char* WayOf(Direction direction) {
    switch (direction) {
        case Direction::Left:
            return "left";
        case Direction::Right:
            return "right";
        case Direction::Up:
            return "up";
        case Direction::Down:
            return "down";
    }
    return "";
}

}  // namespace

std::string CellName(const Grid& grid, Cell cell) {
    const std::int32_t value = grid[cell.column][cell.row];
    if (value == BlankTile) {
        return "Empty cell, " + Place(cell);
    }
    return "Tile " + std::to_string(value) + ", " + Place(cell);
}

std::string MovedSentence(std::int32_t tile, const Move& move) {
    return "Tile " + std::to_string(tile) + " moved " + WayOf(move.direction) + ", now " +
           Place(Neighbour(move.from, move.direction));
}

std::string PlanSentence(const Grid& board, const Plan& plan) {
    if (plan.move) {
        const Cell from = plan.move->from;
        return MovedSentence(board[from.column][from.row], *plan.move);
    }
    return plan.arrowWithoutMove ? NoMoveSentence : "";
}

}  // namespace core
