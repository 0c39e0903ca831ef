// graphics: drawing the board views.
#include "graphics/BoardView.h"

#include <cassert>

#include "platform/drawing/Canvas.h"

namespace graphics {

namespace {

// The whole view := BackBmp, over (0, 0, the view's width and height).
void ClearView(const TileSet& set, const Surface& view) {
    const TRect all(0, 0, view.Width, view.Height);
    view.Canvas->CopyRect(all, set.BackBmp->Canvas(), all);
}

// Every cell but the blank one, in reading order, each followed by a Refresh; then one
// more Refresh.
void DrawTiles(const TileSet& set, const Surface& view, const core::Grid& grid) {
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            const int v = grid[column][row];
            if (v != core::BlankTile) {
                assert(v >= 1 && v <= 15);
                view.Canvas->Draw((column - 1) * TileSize, (row - 1) * TileSize,
                                  (*set.TileBmp)[v].get());
                view.Present();
            }
        }
    }
    view.Present();
}

}  // namespace

void DrawAll(const TileSet& set, const BoardViews& views, int pictureNo, const core::Grid& board,
             const core::Grid& sampleBoard) {
    ClearView(set, views.Area);
    LoadPicture(set, pictureNo);
    CutTiles(set);
    DrawTiles(set, views.Area, board);
    ClearView(set, views.Sample);
    DrawTiles(set, views.Sample, sampleBoard);
}

void ShowPicture(const TileSet& set, const Surface& area) {
    const TRect all(0, 0, area.Width, area.Height);
    area.Canvas->CopyRect(all, set.PictureBmp->Canvas(), all);
}

}  // namespace graphics
