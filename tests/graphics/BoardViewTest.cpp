// Tests of the board drawing: what each cell shows after DrawAll, ShowPicture and
// Recolour, and the frames that DrawAll shows, in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Shuffle.h"
#include "graphics/BoardView.h"
#include "tests/support/SceneFixture.h"

namespace {

using fixture::Frame;
using fixture::Snapshot;

constexpr std::uint32_t Black = 0xFF000000u;

// One recorded Refresh: which view, and what it showed.
struct Shown {
    std::string view;
    Frame frame;
};

class BoardView : public fixture::Drawing {
  protected:
    BoardView() {
        Area.SetFrameHook([this](const TBitmap& b) { shown_.push_back({"area", Snapshot(b)}); });
        Sample.SetFrameHook([this](const TBitmap& b) {
            shown_.push_back({"sample", Snapshot(b)});
        });
    }

    // Checks that every cell of `frame` shows the tile that `grid` names, or black for
    // the blank cell and for each cell for which `drawn` says no.
    template <typename Drawn>
    void ExpectCells(const Frame& frame, const core::Grid& grid, Drawn drawn) {
        for (int row = 1; row <= 4; ++row) {
            for (int column = 1; column <= 4; ++column) {
                const int v = grid[column][row];
                const bool tile = v != core::BlankTile && drawn(column, row);
                for (int y = 0; y < 32; ++y) {
                    for (int x = 0; x < 32; ++x) {
                        const std::uint32_t expected = tile ? TileBmp[v]->ScanLine(y)[x] : Black;
                        const int px = (column - 1) * 32 + x;
                        const int py = (row - 1) * 32 + y;
                        ASSERT_EQ(frame[py * 128 + px], expected)
                            << "cell " << column << "," << row << " pixel " << x << "," << y;
                    }
                }
            }
        }
    }
    void ExpectBoard(const Frame& frame, const core::Grid& grid) {
        ExpectCells(frame, grid, [](int, int) { return true; });
    }

    // The frames of one view, in order, from the recording.
    std::vector<Frame> FramesOf(const std::string& view) const {
        std::vector<Frame> frames;
        for (const Shown& s : shown_) {
            if (s.view == view) {
                frames.push_back(s.frame);
            }
        }
        return frames;
    }

    // Checks a view's frames: after the k-th tile in reading order, exactly the first k
    // tiles are drawn; then one more frame of the whole board.
    void ExpectFillsInReadingOrder(const std::vector<Frame>& frames, const core::Grid& grid) {
        ASSERT_EQ(frames.size(), 16u);
        for (int k = 1; k <= 15; ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            int seen = 0;
            std::array<std::array<bool, 6>, 6> drawn{};
            for (int row = 1; row <= 4; ++row) {
                for (int column = 1; column <= 4; ++column) {
                    if (grid[column][row] != core::BlankTile) {
                        drawn[column][row] = ++seen <= k;
                    }
                }
            }
            ExpectCells(frames[k - 1], grid, [&](int c, int r) { return drawn[c][r]; });
        }
        EXPECT_EQ(frames[15], frames[14]);
    }

    std::vector<Shown> shown_;
};

// Boards that DrawAll is tried on: solved, and the blank elsewhere.
struct BoardCase {
    std::string name;
    core::Grid grid;
};

std::vector<BoardCase> Boards() {
    std::vector<BoardCase> cases;
    core::Grid grid{};
    core::SetSolved(grid);
    cases.push_back({"solved", grid});
    // The blank exchanged with tile 1, into the top-left corner.
    std::swap(grid[1][1], grid[4][4]);
    cases.push_back({"blank top-left", grid});
    core::Deal(grid, 12345u);
    cases.push_back({"dealt from seed 12345", grid});
    core::Deal(grid, 777u);
    cases.push_back({"dealt from seed 777", grid});
    return cases;
}

TEST_F(BoardView, DrawAllShowsEachCellAsItsTileOrBlack) {
    for (const BoardCase& c : Boards()) {
        SCOPED_TRACE(c.name);
        Board = c.grid;
        DrawAll();
        ExpectBoard(Snapshot(*Area.Picture()), Board);
        ExpectBoard(Snapshot(*Sample.Picture()), SampleBoard);
    }
}

TEST_F(BoardView, DrawAllRefreshesAfterEachTileInReadingOrderThenOnceMorePerView) {
    for (const BoardCase& c : Boards()) {
        SCOPED_TRACE(c.name);
        Board = c.grid;
        // Something to clear: the cells must turn black before the tiles are drawn.
        graphics::ShowPicture(Scene());
        shown_.clear();
        const int areaBefore = Area.RefreshCount();
        const int sampleBefore = Sample.RefreshCount();
        DrawAll();
        EXPECT_EQ(Area.RefreshCount() - areaBefore, 16);
        EXPECT_EQ(Sample.RefreshCount() - sampleBefore, 16);
        ASSERT_EQ(shown_.size(), 32u);
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            EXPECT_EQ(shown_[i].view, i < 16 ? "area" : "sample") << i;
        }
        ExpectFillsInReadingOrder(FramesOf("area"), Board);
        ExpectFillsInReadingOrder(FramesOf("sample"), SampleBoard);
    }
}

TEST_F(BoardView, TheSampleViewAlwaysShowsTheSolvedArrangement) {
    core::Grid solved{};
    core::SetSolved(solved);
    for (const BoardCase& c : Boards()) {
        Board = c.grid;
        for (int p : {1, 4}) {
            DrawAll(p);
            ExpectBoard(Snapshot(*Sample.Picture()), solved);
        }
    }
}

TEST_F(BoardView, ShowPictureShowsThePictureInAllSixteenCellsWithoutARefresh) {
    Board = Boards()[2].grid;
    DrawAll(2);
    const Frame sample = Snapshot(*Sample.Picture());
    const int refreshes = Area.RefreshCount();
    graphics::ShowPicture(Scene());
    EXPECT_EQ(Area.RefreshCount(), refreshes);
    const Frame area = Snapshot(*Area.Picture());
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            ASSERT_EQ(area[y * 128 + x], fixture::Pixel(fixture::PictureColour(2, x, y)))
                << x << "," << y;
        }
    }
    EXPECT_EQ(Snapshot(*Sample.Picture()), sample);
}

TEST_F(BoardView, DrawAllAfterShowPictureRestoresTheTiledBoard) {
    DrawAll();
    graphics::ShowPicture(Scene());
    DrawAll();
    ExpectBoard(Snapshot(*Area.Picture()), Board);
    EXPECT_EQ(Area.Picture()->ScanLine(127)[127], Black);
}

TEST_F(BoardView, APictureChoiceRedrawsTheSameArrangementWithTheNewTiles) {
    Board = Boards()[2].grid;
    DrawAll(1);
    DrawAll(5);
    ExpectBoard(Snapshot(*Area.Picture()), Board);
    // The tiles themselves are now picture 5's.
    EXPECT_EQ(TileBmp[7]->ScanLine(5)[9], TilePicturePixel(5, 7, 9, 5));
}

// New system colours: the tiles cut again with the new bevels, both views drawn again
// from the grids with one Refresh each; a play area that shows the whole picture (no
// bevels) is left as it is.
TEST_F(BoardView, RecolourRedrawsTheBoardsWithTheNewBevels) {
    for (const bool pictureShown : {false, true}) {
        SCOPED_TRACE(pictureShown ? "the whole picture" : "the tiles");
        Board = Boards()[2].grid;
        DrawAll(3);
        if (pictureShown) {
            graphics::ShowPicture(Scene());
        }
        const Frame areaBefore = Snapshot(*Area.Picture());
        fixture::Colours().shadow = fixture::MakeRgb(0x1E, 0x1E, 0x1E);
        fixture::Colours().highlight = fixture::MakeRgb(0x5E, 0x5E, 0x5E);
        const int areaRefreshes = Area.RefreshCount();
        const int sampleRefreshes = Sample.RefreshCount();
        graphics::Recolour(Scene(), Board, SampleBoard, pictureShown);
        for (int n = 1; n <= 16; ++n) {
            EXPECT_EQ(TileBmp[n]->ScanLine(31)[31], 0xFF1E1E1Eu) << "tile " << n;
            EXPECT_EQ(TileBmp[n]->ScanLine(0)[0], 0xFF5E5E5Eu) << "tile " << n;
            EXPECT_EQ(TileBmp[n]->ScanLine(4)[6], TilePicturePixel(3, n, 6, 4)) << "tile " << n;
        }
        ExpectBoard(Snapshot(*Sample.Picture()), SampleBoard);
        EXPECT_EQ(Sample.RefreshCount() - sampleRefreshes, 1);
        if (pictureShown) {
            EXPECT_EQ(Snapshot(*Area.Picture()), areaBefore);
            EXPECT_EQ(Area.RefreshCount(), areaRefreshes);
        } else {
            ExpectBoard(Snapshot(*Area.Picture()), Board);
            EXPECT_EQ(Area.RefreshCount() - areaRefreshes, 1);
        }
        fixture::Colours() = fixture::SystemColours{};
    }
}

}  // namespace
