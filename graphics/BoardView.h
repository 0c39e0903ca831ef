// graphics: the board drawing: the full redraw of the play area and the sample view,
// and the whole picture on the play area.
#pragma once

#include "core/Board.h"
#include "graphics/Scene.h"

namespace graphics {

// Clears the play area to BackBmp (no refresh), loads picture `pictureNo` and recuts the
// tiles, draws every cell of `board` but the blank one in reading order with a Refresh
// of the play area after each, and refreshes once more; then the same on the sample
// view from `sampleBoard`, with the tiles already cut.
void DrawAll(const Scene& scene, int pictureNo, const core::Grid& board,
             const core::Grid& sampleBoard);

// CopyRect of PictureBmp over the whole play area; no refresh.
void ShowPicture(const Scene& scene);

}  // namespace graphics
