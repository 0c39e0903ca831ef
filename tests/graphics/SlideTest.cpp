// Tests of the slide animation: the frames a move presents, pixel for pixel, the place
// of the strip at the edges of the board, rapid and smooth moves, the last frame as the
// board after the move, and the views the move leaves alone.
#include "graphics/Slide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SceneFixture.h"

namespace {

using core::BlankTile;
using core::Direction;
using fixture::Frame;
using fixture::Snapshot;

constexpr std::uint32_t Black = 0xFF000000u;

// The board with the tile at `from` and the empty cell beside it in `direction`
// exchanged, starting from the solved board with the empty cell moved there first.
core::Grid BoardFor(core::Cell from, Direction direction) {
    core::Grid g{};
    core::SetSolved(g);
    const core::Cell to = core::Neighbour(from, direction);
    std::swap(g[to.column][to.row], g[4][4]);
    return g;
}

struct SlideCase {
    const char* what;
    Direction direction;
    core::Cell from;
};

// Every direction, with the strip against each edge of the board and inside it.
const SlideCase Cases[] = {
    {"down from row 1", Direction::Down, {2, 1}},
    {"down from row 3, strip to the bottom edge", Direction::Down, {4, 3}},
    {"up from row 2, strip at the top edge", Direction::Up, {1, 2}},
    {"up from row 4", Direction::Up, {3, 4}},
    {"right from column 1", Direction::Right, {1, 2}},
    {"right from column 3, strip to the right edge", Direction::Right, {3, 4}},
    {"left from column 2, strip at the left edge", Direction::Left, {2, 3}},
    {"left from column 4", Direction::Left, {4, 1}},
};

class SlideFrames : public fixture::Drawing {
  protected:
    SlideFrames() {
        Area.SetFrameHook([this](const TBitmap& b) { frames.push_back(Snapshot(b)); });
    }

    // Draws the board and forgets the frames DrawAll presented.
    void DrawBoard() {
        DrawAll();
        frames.clear();
    }

    // What the play area must show at offset d of a move that started from `before`:
    // `before` outside the strip; inside it black, and the tile at its offset.
    static Frame Expected(const Frame& before, const TBitmap& tile, const SlideCase& c, int d) {
        const bool vertical = c.direction == Direction::Down || c.direction == Direction::Up;
        const core::Cell to = core::Neighbour(c.from, c.direction);
        const int x0 = (std::min(c.from.column, to.column) - 1) * 32;
        const int y0 = (std::min(c.from.row, to.row) - 1) * 32;
        const int w = vertical ? 32 : 64;
        const int h = vertical ? 64 : 32;
        const int tx = x0 + (vertical ? 0 : d);
        const int ty = y0 + (vertical ? d : 0);
        Frame f = before;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const bool onTile = x >= tx && x < tx + 32 && y >= ty && y < ty + 32;
                f[y * 128 + x] = onTile ? tile.ScanLine(y - ty)[x - tx] : Black;
            }
        }
        return f;
    }

    // The offsets of the smooth frames of a move, in order.
    static std::vector<int> Offsets(Direction direction) {
        std::vector<int> d;
        const bool forward = direction == Direction::Down || direction == Direction::Right;
        for (int i = 0; i <= 32; ++i) {
            d.push_back(forward ? i : 32 - i);
        }
        return d;
    }

    std::vector<Frame> frames;
};

TEST_F(SlideFrames, ASmoothMoveShowsThirtyThreeFramesOnePixelApart) {
    for (const SlideCase& c : Cases) {
        SCOPED_TRACE(c.what);
        Board = BoardFor(c.from, c.direction);
        DrawBoard();
        const Frame shownBefore = Snapshot(*Area.Picture());
        const Frame sampleBefore = Snapshot(*Sample.Picture());
        const int tile = Board[c.from.column][c.from.row];

        graphics::Slide(c.direction, Scene(), Board, c.from.column, c.from.row, 1);

        ASSERT_EQ(frames.size(), 33u);
        const std::vector<int> offsets = Offsets(c.direction);
        for (std::size_t k = 0; k < frames.size(); ++k) {
            ASSERT_EQ(frames[k], Expected(shownBefore, *TileBmp[tile], c, offsets[k]))
                << "frame " << k + 1;
        }
        // The first frame is the board before the move.
        EXPECT_EQ(frames.front(), shownBefore);
        // The last frame is the board after the move, drawn afresh.
        const core::Cell to = core::Neighbour(c.from, c.direction);
        Board[c.from.column][c.from.row] = BlankTile;
        Board[to.column][to.row] = tile;
        const Frame last = frames.back();
        DrawBoard();
        EXPECT_EQ(last, Snapshot(*Area.Picture()));
        EXPECT_EQ(Snapshot(*Sample.Picture()), sampleBefore);
    }
}

TEST_F(SlideFrames, ARapidMoveShowsOnlyTheLastFrame) {
    for (const SlideCase& c : Cases) {
        SCOPED_TRACE(c.what);
        Board = BoardFor(c.from, c.direction);
        DrawBoard();
        const Frame shownBefore = Snapshot(*Area.Picture());
        const int tile = Board[c.from.column][c.from.row];
        graphics::Slide(c.direction, Scene(), Board, c.from.column, c.from.row, 0);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], Expected(shownBefore, *TileBmp[tile], c, Offsets(c.direction).back()));
    }
}

TEST_F(SlideFrames, AnySmoothModeButZeroIsSmooth) {
    for (int mode : {2, -1, 1000}) {
        Board = BoardFor({3, 4}, Direction::Right);
        DrawBoard();
        graphics::Slide(Direction::Right, Scene(), Board, 3, 4, mode);
        EXPECT_EQ(frames.size(), 33u) << "SmoothMode " << mode;
    }
}

TEST_F(SlideFrames, OnTheWholePictureOnlyTheStripsTwoCellsChange) {
    // The player completed the board and goes on playing: 15 slides right into the
    // corner over the whole picture.
    DrawAll();
    graphics::ShowPicture(Scene());
    const Frame picture = Snapshot(*Area.Picture());
    graphics::Slide(Direction::Right, Scene(), Board, 3, 4, 1);
    const Frame after = Snapshot(*Area.Picture());
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const std::uint32_t shown = after[y * 128 + x];
            if (y < 96 || x < 64) {
                ASSERT_EQ(shown, picture[y * 128 + x]) << x << "," << y;
            } else if (x < 96) {
                ASSERT_EQ(shown, Black) << "the cell left behind, " << x << "," << y;
            } else {
                ASSERT_EQ(shown, TileBmp[15]->ScanLine(y - 96)[x - 96])
                    << "the bevelled tile, " << x << "," << y;
            }
        }
    }
}

}  // namespace
