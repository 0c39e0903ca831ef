// graphics: the scene the drawing routines work on: the working picture PictureBmp, the
// black backdrop BackBmp, the 18 bevelled tiles TileBmp, the five stored pictures, and
// the two board views they are drawn onto. The bitmaps themselves belong to the game
// window's unit, which makes a scene of them and of its image controls for each drawing;
// tests and benchmarks make one of plain bitmaps.
#pragma once

#include <array>
#include <memory>

#include "graphics/Surface.h"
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
// entry 0 is picture 1. A scene may leave out (nullptr) the pictures its drawing does not
// use: only PictureHolder reads them.
using PictureHolders = std::array<const TCanvas*, PictureCount>;

struct Scene {
    TBitmap* PictureBmp = nullptr;
    TBitmap* BackBmp = nullptr;
    TileTable* TileBmp = nullptr;
    PictureHolders Pictures{};
    Surface Area;    // IMG_area, the play area, 128×128
    Surface Sample;  // IMG_samp, the sample view
};

}  // namespace graphics
