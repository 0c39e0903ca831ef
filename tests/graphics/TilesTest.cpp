// Tests of the picture and the tile set: sizes, the black backdrop, the
// picture choice and the exact pixels of every cut tile.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/Tiles.h"
#include "tests/support/SceneFixture.h"

namespace {

using fixture::PictureColour;
using fixture::Pixel;

// Reads the bitmaps behind the board back pixel by pixel and compares them with colours worked out
// from a picture number, a tile number and a position. LoadPicture fills PictureBmp and CutTiles
// then cuts tiles 1 to 16 from it, so tests of tile pixels call them in that order or let DrawAll
// do both. The bevels take the colours that fixture::Colours() holds at the cut.
class Tiles : public fixture::Drawing {};

TEST_F(Tiles, SetUpSizesEveryBitmapAndBlackensTheWholeBackdrop) {
    EXPECT_EQ(PictureBmp->Width(), 128);
    EXPECT_EQ(PictureBmp->Height(), 128);
    ASSERT_EQ(BackBmp->Width(), 128);
    ASSERT_EQ(BackBmp->Height(), 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            ASSERT_EQ(BackBmp->ScanLine(y)[x], 0xFF000000u) << x << "," << y;
        }
    }
    // Entries 0 and 17 are covered too. The ASSERT ends the test at a null entry, before the next
    // lines would dereference it.
    for (const auto& tile : TileBmp) {
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Width(), 32);
        EXPECT_EQ(tile->Height(), 32);
    }
}

TEST_F(Tiles, PictureNoOutsideOneToFiveLoadsPictureOne) {
    struct Case {
        int pictureNo;
        int loaded;
    };
    // As 0 comes right after 5, a LoadPicture that merely ignored 0 would leave picture 5 in place
    // and fail here.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{0, 1},
                          Case{-1, 1}, Case{6, 1}, Case{INT_MIN, 1}}) {
        SCOPED_TRACE(c.pictureNo);
        graphics::LoadPicture(Scene(), c.pictureNo);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                ASSERT_EQ(PictureBmp->ScanLine(y)[x], Pixel(PictureColour(c.loaded, x, y)))
                    << x << "," << y;
            }
        }
    }
}

TEST_F(Tiles, CornersAndPixelOneOneOfEveryTile) {
    for (int p : {1, 5}) {
        graphics::LoadPicture(Scene(), p);
        graphics::CutTiles(Scene());
        for (int n = 1; n <= 16; ++n) {
            SCOPED_TRACE("picture " + std::to_string(p) + " tile " + std::to_string(n));
            const TCanvas& tile = *TileBmp[n]->Canvas();
            // The bevels meet at two corners, one for each colour: (0, 31) is highlight and (31,
            // 0) is shadow. Pixel (1, 1) already shows the picture.
            EXPECT_EQ(ColorToPixel(tile.Pixels(0, 0)), Pixel(fixture::Highlight));
            EXPECT_EQ(ColorToPixel(tile.Pixels(0, 31)), Pixel(fixture::Highlight));
            EXPECT_EQ(ColorToPixel(tile.Pixels(31, 0)), Pixel(fixture::Shadow));
            EXPECT_EQ(ColorToPixel(tile.Pixels(31, 31)), Pixel(fixture::Shadow));
            EXPECT_EQ(ColorToPixel(tile.Pixels(1, 1)), TilePicturePixel(p, n, 1, 1));
        }
    }
}

TEST_F(Tiles, EveryPixelOfEveryTileFollowsTheTileTable) {
    graphics::LoadPicture(Scene(), 3);
    graphics::CutTiles(Scene());
    for (int n = 1; n <= 16; ++n) {
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(TileBmp[n]->ScanLine(y)[x], ExpectedTilePixel(3, n, x, y))
                    << "tile " << n << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(Tiles, EntriesZeroAndSeventeenStayBlank) {
    DrawAll();
    // A cut that ran one index past either end of 1 to 16 would overwrite the opaque white of
    // these entries.
    for (int index : {0, 17}) {
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(TileBmp[index]->ScanLine(y)[x], 0xFFFFFFFFu);
            }
        }
    }
}

TEST_F(Tiles, AChangeOfTheSystemColoursReachesTheTilesAtTheNextCut) {
    graphics::LoadPicture(Scene(), 1);
    graphics::CutTiles(Scene());
    fixture::Colours().shadow = fixture::MakeRgb(0x11, 0x22, 0x33);
    fixture::Colours().highlight = fixture::MakeRgb(0xAA, 0xBB, 0xCC);
    EXPECT_EQ(TileBmp[6]->ScanLine(31)[31], Pixel(fixture::Shadow));  // until the next cut
    graphics::CutTiles(Scene());
    for (int n = 1; n <= 16; ++n) {
        // The parts 0x11, 0x22, 0x33 read back as 0xFF112233: opaque alpha on top, then red, green
        // and blue.
        EXPECT_EQ(TileBmp[n]->ScanLine(31)[31], 0xFF112233u);
        EXPECT_EQ(TileBmp[n]->ScanLine(0)[0], 0xFFAABBCCu);
        EXPECT_EQ(TileBmp[n]->ScanLine(1)[1], TilePicturePixel(1, n, 1, 1));
    }
}

TEST_F(Tiles, FreeTilesDeletesEveryTileAndMayRunTwice) {
    graphics::FreeTiles(TileBmp);
    // The entries must read as null, or the second call would delete the same tiles again.
    for (const auto& tile : TileBmp) {
        EXPECT_EQ(tile, nullptr);
    }
    graphics::FreeTiles(TileBmp);  // a second close finds nothing
}

}  // namespace
