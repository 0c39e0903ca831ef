// graphics: the picture and the tile set: the working picture PictureBmp, the black
// backdrop BackBmp and the 18 bevelled tiles TileBmp, with their lifecycle. Works on
// bitmaps and canvases alone.
#pragma once

#include "graphics/Scene.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Canvas.h"

namespace graphics {

// ---- Lifecycle, in the order the game window keeps -------------------------------------
// Program start: Unit1 creates PictureBmp and BackBmp empty (std::make_unique<TBitmap>()),
// in that order.

// Sizes the working picture 128×128, then the backdrop to the working picture's size.
void SizeBitmaps(TBitmap& pictureBmp, TBitmap& backBmp);

// Blackens the backdrop over (0, 0, width, height), the play area's size: Brush :=
// clBlack on its canvas, then FillRect.
void FillBackdrop(TBitmap& backBmp, int width, int height);

// For index 0 to 17: a new TBitmap, stored, Width := 32, then Height := 32.
void CreateTiles(TileTable& tiles);

// For index 0 to 17: deletes the entry if it is set.
void FreeTiles(TileTable& tiles);

// ---- Picture and tiles ------------------------------------------------------------------

// The entry of Scene::Pictures that picture `pictureNo` takes: any value outside 1..5
// chooses picture 1.
int PictureIndex(int pictureNo);

// The canvas of picture `pictureNo`, that entry of the scene's pictures.
const TCanvas* PictureHolder(const Scene& scene, int pictureNo);

// CopyRect of the chosen holder's whole picture, (0, 0, PictureBmp's width and height),
// onto PictureBmp.
void LoadPicture(const Scene& scene, int pictureNo);

// Recuts TileBmp entries 1..16 from PictureBmp through a temporary 32×32 bitmap: the
// picture cell, then the bevel by MoveTo/LineTo (shadow right column and bottom row,
// highlight left column and top row), then the copy into the tile.
void CutTiles(const Scene& scene);

}  // namespace graphics
