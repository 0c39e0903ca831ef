// core: the play-input decisions.
#include "core/Play.h"

#include <array>

namespace core {

namespace {

// The mouse's neighbour tests, in the order they are made, with their lines.
struct PressTest {
    Direction direction;
    const char* line;
};
constexpr std::array<PressTest, 4> PressTests{{
    {Direction::Left, "左へ"},
    {Direction::Right, "右へ"},
    {Direction::Up, "上へ"},
    {Direction::Down, "下へ"},
}};

// An arrow key: its line, and for each mapping the neighbour of the empty cell that is
// read and the way the tile found there slides.
struct ArrowKey {
    std::uint16_t key;
    const char* line;
    Direction normalSide;  // Normal: the tile on this side of the empty cell ...
    Direction normalMove;  // ... slides this way
    Direction reverseSide;
    Direction reverseMove;
};
constexpr std::array<ArrowKey, 4> ArrowKeys{{
    {KeyLeft, "左（キー押）", Direction::Right, Direction::Left, Direction::Left, Direction::Right},
    {KeyUp, "上（キー押）", Direction::Down, Direction::Up, Direction::Up, Direction::Down},
    {KeyRight, "右（キー押）", Direction::Left, Direction::Right, Direction::Right,
     Direction::Left},
    {KeyDown, "下（キー押）", Direction::Up, Direction::Down, Direction::Down, Direction::Up},
}};

constexpr const char* OtherKeyLine = "キー押";
constexpr const char* ResultLine = "結果";
constexpr const char* CompleteLine = "○完成！！";

}  // namespace

Plan PlanPress(const Grid& board, std::int32_t completed, std::int32_t x, std::int32_t y) {
    Plan plan;
    const Cell cell{x / 32 + 1, y / 32 + 1};
    if (cell.column < 1 || cell.column > 4 || cell.row < 1 || cell.row > 4) {
        return plan;
    }
    plan.lines.push_back("X:" + std::to_string(cell.column) + "Y:" + std::to_string(cell.row));
    if (completed != 0 || board[cell.column][cell.row] == BlankTile) {
        return plan;
    }
    // Every test is made, but a slide leaves the empty cell in the pressed cell, so once
    // one has fired none of the later ones can: the first that fires is the only one.
    for (const PressTest& test : PressTests) {
        if (BlankBeside(board, cell, test.direction)) {
            plan.lines.emplace_back(test.line);
            plan.move = Move{test.direction, cell};
            break;
        }
    }
    plan.completion = true;
    return plan;
}

bool IsArrowKey(std::uint16_t key) {
    for (const ArrowKey& arrow : ArrowKeys) {
        if (arrow.key == key) {
            return true;
        }
    }
    return false;
}

Plan PlanKey(const Grid& board, Cell blank, std::int32_t completed, std::int32_t keyMode,
             std::uint16_t key) {
    Plan plan;
    plan.lines.push_back(std::to_string(blank.column) + ":" + std::to_string(blank.row));
    if (completed != 0) {
        plan.arrowWithoutMove = IsArrowKey(key);
        return plan;
    }
    plan.completion = true;
    for (const ArrowKey& arrow : ArrowKeys) {
        if (arrow.key != key) {
            continue;
        }
        plan.lines.emplace_back(arrow.line);
        const bool reverse = keyMode == ReverseKeys;
        const Direction side = reverse ? arrow.reverseSide : arrow.normalSide;
        if (ValueBeside(board, blank, side) != 0) {
            plan.move =
                Move{reverse ? arrow.reverseMove : arrow.normalMove, Neighbour(blank, side)};
        } else {
            plan.arrowWithoutMove = true;
        }
        return plan;
    }
    plan.lines.emplace_back(OtherKeyLine);
    return plan;
}

std::string LogSample() {
    std::string sample = "X:Y0123456789";
    for (const PressTest& test : PressTests) {
        sample += test.line;
    }
    for (const ArrowKey& arrow : ArrowKeys) {
        sample += arrow.line;
    }
    return sample + OtherKeyLine + ResultLine + CompleteLine;
}

Completion CompletionStep(const Grid& board) {
    Completion step;
    const std::int32_t r = IsComplete(board);
    step.lines.push_back(ResultLine + std::to_string(r));
    if (r == 1) {
        step.lines.emplace_back(CompleteLine);
        step.complete = true;
    }
    return step;
}

}  // namespace core
