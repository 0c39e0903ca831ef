// graphics: the picture and the tile set: the working picture PictureBmp, the
// black backdrop BackBmp and the 18 bevelled tiles TileBmp, with their lifecycle.
// Works on bitmaps and canvases alone. The bitmaps themselves are globals of Unit1;
// these functions take them as parameters.
#pragma once

#include <array>
#include <memory>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Canvas.h"

namespace graphics {

inline constexpr int TileSize = 32;
inline constexpr int BoardSize = 128;  // the picture, the backdrop and both views
inline constexpr int TileTableSize = 18;
inline constexpr int PictureCount = 5;

// TileBmp: entry n (1..16) holds tile n; entries 0 and 17 are created and freed with
// the others and never drawn into or drawn.
using TileTable = std::array<std::unique_ptr<TBitmap>, TileTableSize>;

// The canvases of the five stored pictures (the picture holders IMG_BaseOrg01..05);
// entry 0 is picture 1.
using PictureHolders = std::array<const TCanvas*, PictureCount>;

// The working picture, the backdrop, the tiles and where the pictures come from, as the
// drawing routines see them. Unit1 fills one from its globals and window.
struct TileSet {
    TBitmap* PictureBmp;
    TBitmap* BackBmp;
    TileTable* TileBmp;
    PictureHolders Pictures;
};

// ---- Lifecycle, in the order the game window keeps -------------------------------------
// Program start: Unit1 creates PictureBmp and BackBmp empty (std::make_unique<TBitmap>()),
// in that order.

// InitView step 5: PictureBmp 128×128, then BackBmp sized from PictureBmp.
void SizeBitmaps(TBitmap& pictureBmp, TBitmap& backBmp);

// InitView step 8: Brush := clBlack on BackBmp's canvas, then FillRect over
// (0, 0, width, height) (the play area's size).
void FillBackdrop(TBitmap& backBmp, int width, int height);

// For index 0 to 17: a new TBitmap, stored, Width := 32, then Height := 32.
void CreateTiles(TileTable& tiles);

// For index 0 to 17: deletes the entry if it is set.
void FreeTiles(TileTable& tiles);

// FormClose: FreeTiles, then BackBmp, then PictureBmp are deleted, each if it exists.
void FreeBitmaps(TileTable& tiles, std::unique_ptr<TBitmap>& backBmp,
                 std::unique_ptr<TBitmap>& pictureBmp);

// ---- Picture and tiles ------------------------------------------------------------------

// The canvas of picture `pictureNo`; any value outside 1..5 chooses picture 1.
const TCanvas* PictureHolder(const TileSet& set, int pictureNo);

// CopyRect of the chosen holder's whole picture, (0, 0, PictureBmp's width and height),
// onto PictureBmp.
void LoadPicture(const TileSet& set, int pictureNo);

// Recuts TileBmp entries 1..16 from PictureBmp through a temporary 32×32 bitmap: the
// picture cell, then the bevel by MoveTo/LineTo (shadow right column and bottom row,
// highlight left column and top row), then the copy into the tile.
void CutTiles(const TileSet& set);

}  // namespace graphics
