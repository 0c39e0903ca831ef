// graphics: loading the picture and cutting the bevelled tiles.
#include "graphics/Tiles.h"

#include <cassert>

#include "platform/drawing/Canvas.h"

namespace graphics {

void SizeBitmaps(TBitmap& pictureBmp, TBitmap& backBmp) {
    pictureBmp.SetWidth(BoardSize);
    pictureBmp.SetHeight(BoardSize);
    backBmp.SetWidth(pictureBmp.Width());
    backBmp.SetHeight(pictureBmp.Height());
}

void FillBackdrop(TBitmap& backBmp, int width, int height) {
    backBmp.Canvas()->Brush.Color = clBlack;
    backBmp.Canvas()->FillRect(TRect(0, 0, width, height));
}

void CreateTiles(TileTable& tiles) {
    for (auto& tile : tiles) {
        tile = std::make_unique<TBitmap>();
        tile->SetWidth(TileSize);
        tile->SetHeight(TileSize);
    }
}

void FreeTiles(TileTable& tiles) {
    for (auto& tile : tiles) {
        tile.reset();
    }
}

int PictureIndex(int pictureNo) {
    return pictureNo >= 1 && pictureNo <= PictureCount ? pictureNo - 1 : 0;
}

const TCanvas* PictureHolder(const Scene& scene, int pictureNo) {
    const int index = PictureIndex(pictureNo);
    assert(scene.Pictures[index] != nullptr);
    return scene.Pictures[index];
}

void LoadPicture(const Scene& scene, int pictureNo) {
    const TRect r(0, 0, scene.PictureBmp->Width(), scene.PictureBmp->Height());
    scene.PictureBmp->Canvas()->CopyRect(r, PictureHolder(scene, pictureNo), r);
}

void CutTiles(const Scene& scene) {
    auto temp = std::make_unique<TBitmap>();
    temp->SetWidth(TileSize);
    temp->SetHeight(TileSize);
    const TRect r(0, 0, temp->Width(), temp->Height());
    TCanvas* canvas = temp->Canvas();
    int n = 1;
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            const int x0 = (column - 1) * TileSize;
            const int y0 = (row - 1) * TileSize;
            canvas->CopyRect(r, scene.PictureBmp->Canvas(),
                             TRect(x0, y0, x0 + TileSize, y0 + TileSize));
            // With the end point of each stroke left out, the shadow takes x = 31 for
            // y = 0..31 and y = 31 for x = 31 down to 1; the highlight, starting where
            // the shadow stopped, takes x = 0 for y = 31 up to 1 and y = 0 for x = 0..30.
            canvas->Pen.Color = clBtnShadow;
            canvas->MoveTo(31, 0);
            canvas->LineTo(31, 32);
            canvas->MoveTo(31, 31);
            canvas->LineTo(0, 31);
            canvas->Pen.Color = clBtnHighlight;
            canvas->LineTo(0, 0);
            canvas->LineTo(31, 0);
            (*scene.TileBmp)[n]->Canvas()->CopyRect(r, canvas, r);
            ++n;
        }
    }
}

}  // namespace graphics
