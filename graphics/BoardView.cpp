// graphics: drawing the board views.
#include "graphics/BoardView.h"

#include <cassert>

#include "graphics/Tiles.h"
#include "platform/drawing/Canvas.h"

namespace graphics {

namespace {

// The whole view := BackBmp, over (0, 0, the view's width and height).
void ClearView(const Scene& scene, const Surface& view) {
    const TRect all(0, 0, view.Width, view.Height);
    view.Canvas->CopyRect(all, scene.BackBmp->Canvas(), all);
}

// Every cell but the blank one, in reading order, each followed by a Refresh when
// `eachCell`; then one more Refresh.
void DrawTiles(const Scene& scene, const Surface& view, const core::Grid& grid,
               bool eachCell = true) {
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            const int v = grid[column][row];
            if (v != core::BlankTile) {
                assert(v >= 1 && v <= 15);
                view.Canvas->Draw((column - 1) * TileSize, (row - 1) * TileSize,
                                  (*scene.TileBmp)[v].get());
                if (eachCell) {
                    view.Present();
                }
            }
        }
    }
    view.Present();
}

}  // namespace

void DrawAll(const Scene& scene, int pictureNo, const core::Grid& board,
             const core::Grid& sampleBoard) {
    ClearView(scene, scene.Area);
    LoadPicture(scene, pictureNo);
    CutTiles(scene);
    DrawTiles(scene, scene.Area, board);
    ClearView(scene, scene.Sample);
    DrawTiles(scene, scene.Sample, sampleBoard);
}

void Recolour(const Scene& scene, const core::Grid& board, const core::Grid& sampleBoard,
              bool pictureShown) {
    CutTiles(scene);
    if (!pictureShown) {
        ClearView(scene, scene.Area);
        DrawTiles(scene, scene.Area, board, false);
    }
    ClearView(scene, scene.Sample);
    DrawTiles(scene, scene.Sample, sampleBoard, false);
}

void ShowPicture(const Scene& scene) {
    const TRect all(0, 0, scene.Area.Width, scene.Area.Height);
    scene.Area.Canvas->CopyRect(all, scene.PictureBmp->Canvas(), all);
}

}  // namespace graphics
