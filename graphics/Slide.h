// graphics: the slide animation. One move carries the tile in a cell into the empty
// cell beside it, shown frame by frame on the play area through a two-cell strip, and
// then records the move in the grid.
#pragma once

#include "core/Board.h"
#include "graphics/Surface.h"
#include "graphics/Tiles.h"

namespace graphics {

// The number of frames of a smooth move: the tile steps one pixel a frame, from where
// it stood (offset 0) to the neighbouring cell (offset 32), both shown.
inline constexpr int SmoothFrames = TileSize + 1;

// What a move draws with.
struct SlideScene {
    const TileTable* TileBmp;
    const TBitmap* BackBmp;
    Surface Area;  // the play area, 128×128
};

// Moves the tile at (column, row) one cell in `direction`. The caller has made sure
// that (column, row) holds a tile 1..15 and that the target is a play cell holding
// BlankTile. `smoothMode` 0 draws only the last frame; any other value draws all
// SmoothFrames. Each frame clears a strip over the two cells to the backdrop, draws
// the tile into it at the frame's offset, draws the strip onto the play area and
// presents it. Nothing else of the board is drawn. `board` changes only after the last
// frame: the cell left := BlankTile, then the target := the tile.
void Slide(core::Direction direction, const SlideScene& scene, core::Grid& board, int column,
           int row, int smoothMode);

}  // namespace graphics
