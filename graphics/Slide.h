// graphics: the slide animation. One move carries the tile in a cell into the empty
// cell beside it, shown frame by frame on the play area through a two-cell strip. The
// game window records the move in its grid after the last frame.
#pragma once

#include "core/Board.h"
#include "graphics/Scene.h"

namespace graphics {

// The number of frames of a smooth move: the tile steps one pixel a frame, from where
// it stood (offset 0) to the neighbouring cell (offset 32), both shown.
inline constexpr int SmoothFrames = TileSize + 1;

// Draws the move of the tile at (column, row) one cell in `direction` on the scene's
// play area. The caller has made sure that (column, row) holds a tile 1..15 and that the
// target is a play cell holding BlankTile. `smoothMode` 0 draws only the last frame;
// any other value draws all SmoothFrames. Each frame clears a strip over the two cells
// to the backdrop, draws the tile into it at the frame's offset, draws the strip onto
// the play area and presents it. Nothing else of the board is drawn, and `board` is
// only read.
void Slide(core::Direction direction, const Scene& scene, const core::Grid& board, int column,
           int row, int smoothMode);

}  // namespace graphics
