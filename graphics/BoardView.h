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

// The tiles cut again from PictureBmp (the picture in play, loaded already) in the
// system colours of this moment, as after a change of the desktop's colours; then the
// play area (unless it shows the whole picture, `pictureShown`, which has no bevels) and
// the sample view drawn again from `board` and `sampleBoard` as DrawAll draws them, each
// with one Refresh at its end.
void Recolour(const Scene& scene, const core::Grid& board, const core::Grid& sampleBoard,
              bool pictureShown);

// CopyRect of PictureBmp over the whole play area; no refresh.
void ShowPicture(const Scene& scene);

}  // namespace graphics
