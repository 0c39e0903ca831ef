// graphics: the slide animation, one routine for the four directions.
#include "graphics/Slide.h"

#include <cassert>
#include <memory>

#include "platform/drawing/Bitmap.h"

namespace graphics {

namespace {

// How a move in one direction is drawn.
struct Way {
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

constexpr Way WayOf(core::Direction direction) {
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

}  // namespace

void Slide(core::Direction direction, const SlideScene& scene, core::Grid& board, int column,
           int row, int smoothMode) {
    const Way way = WayOf(direction);
    auto strip = std::make_unique<TBitmap>();
    strip->SetWidth(way.stripWidth);
    strip->SetHeight(way.stripHeight);
    const int tile = board[column][row];
    assert(tile >= 1 && tile <= 15);
    const TBitmap* tileBmp = (*scene.TileBmp)[tile].get();

    const int x0 = (column - 1 + way.stripColumn) * TileSize;
    const int y0 = (row - 1 + way.stripRow) * TileSize;
    const TRect r(0, 0, strip->Width(), strip->Height());
    const TRect s(x0, y0, x0 + strip->Width(), y0 + strip->Height());

    const int lastD = TileSize - way.firstD;
    int d = way.firstD;
    if (smoothMode == 0) {
        d = lastD;  // rapid: the last frame only
    }
    TCanvas* canvas = strip->Canvas();
    while (d >= 0 && d <= TileSize) {
        canvas->CopyRect(r, scene.BackBmp->Canvas(), s);
        canvas->Draw(way.vertical ? 0 : d, way.vertical ? d : 0, tileBmp);
        scene.Area.Canvas->Draw(x0, y0, strip.get());
        scene.Area.Present();
        d += way.step;
    }
    core::ApplySlide(board, core::Cell{column, row}, direction, tile);
}

}  // namespace graphics
