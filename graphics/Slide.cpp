// graphics: the slide animation, one routine for the four directions.
#include "graphics/Slide.h"

#include <cassert>
#include <memory>

#include "platform/drawing/Bitmap.h"

namespace graphics {

namespace {

// How a move in one direction is drawn.
struct SlideGeometry {
    int stripWidth;
    int stripHeight;
    // The strip's top-left cell, relative to the moving tile's cell: the tile's own
    // cell for a move down or right, the target cell for a move up or left.
    int stripColumn;
    int stripRow;
    bool vertical;  // the tile is drawn at (0, d), else at (d, 0)
    int firstD;     // the offset of the first smooth frame
    int step;       // +1 or -1 a frame, until the offset leaves 0..32
};

constexpr SlideGeometry GeometryOf(core::Direction direction) {
    switch (direction) {
        case core::Direction::Down:
            return {TileSize, 2 * TileSize, 0, 0, true, 0, +1};
        case core::Direction::Up:
            return {TileSize, 2 * TileSize, 0, -1, true, TileSize, -1};
        case core::Direction::Right:
            return {2 * TileSize, TileSize, 0, 0, false, 0, +1};
        case core::Direction::Left:
            return {2 * TileSize, TileSize, -1, 0, false, TileSize, -1};
    }
    return {};
}

// Where a move's strip lies on the play area, and what it draws with.
struct Strip {
    TBitmap* bitmap;
    int x0;
    int y0;
};

// One frame at offset d: the strip := the backdrop under it, the tile into the strip at
// offset d, the strip onto the play area, and the frame presented.
void DrawFrame(const SlideGeometry& geometry, const Scene& scene, const Strip& strip,
               const TBitmap* tileBmp, int d) {
    TCanvas* canvas = strip.bitmap->Canvas();
    const TRect r(0, 0, strip.bitmap->Width(), strip.bitmap->Height());
    const TRect s(strip.x0, strip.y0, strip.x0 + strip.bitmap->Width(),
                  strip.y0 + strip.bitmap->Height());
    canvas->CopyRect(r, scene.BackBmp->Canvas(), s);
    canvas->Draw(geometry.vertical ? 0 : d, geometry.vertical ? d : 0, tileBmp);
    scene.Area.Canvas->Draw(strip.x0, strip.y0, strip.bitmap);
    scene.Area.Present();
}

}  // namespace

void Slide(core::Direction direction, const Scene& scene, const core::Grid& board, int column,
           int row, int smoothMode) {
    const SlideGeometry geometry = GeometryOf(direction);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetWidth(geometry.stripWidth);
    bitmap->SetHeight(geometry.stripHeight);
    const int tile = board[column][row];
    assert(tile >= 1 && tile <= 15);
    const TBitmap* tileBmp = (*scene.TileBmp)[tile].get();
    const Strip strip{bitmap.get(), (column - 1 + geometry.stripColumn) * TileSize,
                      (row - 1 + geometry.stripRow) * TileSize};

    const int lastD = TileSize - geometry.firstD;
    int d = geometry.firstD;
    if (smoothMode == 0) {
        d = lastD;  // rapid: the last frame only
    }
    while (d >= 0 && d <= TileSize) {
        DrawFrame(geometry, scene, strip, tileBmp, d);
        d += geometry.step;
    }
}

}  // namespace graphics
