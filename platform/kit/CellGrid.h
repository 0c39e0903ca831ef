// platform: a grid of cells over an image control, as screen readers are shown it
// (platform/kit/Accessible.h).
#pragma once

#include <functional>
#include <string>

// A grid of equal cells over an image control, from its top-left pixel. Columns and rows
// count from 1, the cells read row by row from the top, each row from the left.
struct TCellGrid {
    int Columns = 0;
    int Rows = 0;
    int CellWidth = 0;
    int CellHeight = 0;
    // The name of the whole grid ("Puzzle"), asked for whenever it is read.
    std::function<std::string()> Name;
    // The name of the cell in (column, row), asked for whenever it is read.
    std::function<std::string(int column, int row)> CellName;
    // Carries out a press on the cell; without it the cells offer no action.
    std::function<void(int column, int row)> Press;
};
