// graphics: the picture and the tile set: the working picture PictureBmp, the black
// backdrop BackBmp and the 18 bevelled tiles TileBmp, with their lifecycle. Works on
// bitmaps and canvases alone.
#pragma once

#include "graphics/Scene.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Canvas.h"

namespace graphics {

// ---- Lifecycle ------------------------------------------------------------------------

// Sizes the working picture 128×128 and the backdrop to match it.
void SizeBitmaps(TBitmap& pictureBmp, TBitmap& backBmp);

// Paints the backdrop black over (0, 0, width, height), the play area's size.
void FillBackdrop(TBitmap& backBmp, int width, int height);

// Fills every entry of the table (0 to 17) with a new 32×32 bitmap.
void CreateTiles(TileTable& tiles);

// Deletes every bitmap of the table; entries never filled are left alone.
void FreeTiles(TileTable& tiles);

// ---- Picture and tiles ------------------------------------------------------------------

// The entry of Scene::Pictures that picture `pictureNo` takes: any value outside 1..5
// chooses picture 1.
int PictureIndex(int pictureNo);

// The canvas of picture `pictureNo`, that entry of the scene's pictures.
const TCanvas* PictureHolder(const Scene& scene, int pictureNo);

// Copies picture `pictureNo` whole onto the working picture, PictureBmp.
void LoadPicture(const Scene& scene, int pictureNo);

// Cuts tiles 1..16 of TileBmp afresh from the working picture: each its 32×32 cell with
// a one-pixel raised bevel, the shadow colour on its right column and bottom row and the
// highlight on its left column and top row.
void CutTiles(const Scene& scene);

}  // namespace graphics
