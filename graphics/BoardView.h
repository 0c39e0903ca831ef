// graphics: the board drawing: the full redraw of the play area and the sample view,
// and the whole picture on the play area.
#pragma once

#include "core/Board.h"
#include "graphics/Surface.h"
#include "graphics/Tiles.h"

namespace graphics {

// The two board views of the game window.
struct BoardViews {
    Surface Area;    // IMG_area, the play area
    Surface Sample;  // IMG_samp, the sample view
};

// Clears the play area to BackBmp (no refresh), loads picture `pictureNo` and recuts the
// tiles, draws every cell of `board` but the blank one in reading order with a Refresh
// of the play area after each, and refreshes once more; then the same on the sample
// view from `sampleBoard`, with the tiles already cut.
void DrawAll(const TileSet& set, const BoardViews& views, int pictureNo, const core::Grid& board,
             const core::Grid& sampleBoard);

// CopyRect of PictureBmp over the whole play area; no refresh.
void ShowPicture(const TileSet& set, const Surface& area);

}  // namespace graphics
