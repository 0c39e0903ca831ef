// Tests of the device pixels that bitmaps keep at a fractional screen scale: a tile
// slid across a strip shows the same device pixels in every frame, neighbouring tiles
// abut, each device pixel is a colour of the logical picture, and at a whole scale none
// are kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Canvas.h"

namespace {

constexpr TColor Face = RGBColor(0xC0, 0xC0, 0xC0);
constexpr TColor Light = RGBColor(0xFF, 0xFF, 0xFF);
constexpr TColor Dark = RGBColor(0x80, 0x80, 0x80);
constexpr TColor Red = RGBColor(0xFF, 0, 0);
constexpr TColor Blue = RGBColor(0, 0, 0xFF);
constexpr TColor Back = RGBColor(0, 0x40, 0);

class DevicePixels : public testing::Test {
  protected:
    void TearDown() override { SetDeviceScale(1); }
};

// A tile as the game draws one: a red and blue checkerboard of one-pixel squares on its
// face, a light bevel at its top and left, a dark one at its bottom and right.
std::unique_ptr<TBitmap> Tile() {
    auto tile = std::make_unique<TBitmap>();
    tile->SetSize(32, 32);
    TCanvas* c = tile->Canvas();
    c->Brush.Color = Face;
    c->FillRect(TRect(0, 0, 32, 32));
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x) {
            c->Brush.Color = (x + y) % 2 == 0 ? Red : Blue;
            c->FillRect(TRect(x, y, x + 1, y + 1));
        }
    }
    c->Pen.Color = Dark;
    c->MoveTo(31, 0);
    c->LineTo(31, 32);
    c->MoveTo(0, 31);
    c->LineTo(32, 31);
    c->Pen.Color = Light;
    c->MoveTo(0, 31);
    c->LineTo(0, 0);
    c->LineTo(31, 0);
    return tile;
}

// The device pixels of `bitmap` in the rectangle at (x, y) of that size, row by row.
std::vector<std::uint32_t> Block(const TBitmap& bitmap, int x, int y, int width, int height) {
    std::vector<std::uint32_t> block;
    const std::uint32_t* bits = bitmap.DeviceBits();
    for (int r = y; r < y + height; ++r) {
        for (int c = x; c < x + width; ++c) {
            block.push_back(bits[r * bitmap.DeviceWidth() + c]);
        }
    }
    return block;
}

struct Case {
    double scale;
    int tile;        // a 32-pixel tile's device size
    int lightBevel;  // the device width of the top-left bevel
    int darkBevel;   // of the bottom-right bevel
};

class DevicePixelsAt : public DevicePixels, public testing::WithParamInterface<Case> {};

TEST_P(DevicePixelsAt, ASlidingTileKeepsItsDevicePixelsInEveryFrame) {
    const Case c = GetParam();
    SetDeviceScale(c.scale);
    const auto tile = Tile();
    ASSERT_EQ(tile->DeviceWidth(), c.tile);
    const std::vector<std::uint32_t> own = Block(*tile, 0, 0, c.tile, c.tile);
    const std::set<std::uint32_t> colours(own.begin(), own.end());
    EXPECT_EQ(colours, (std::set<std::uint32_t>{0xFFC0C0C0u, 0xFFFF0000u, 0xFF0000FFu, 0xFFFFFFFFu,
                                                0xFF808080u}));
    // The bevels are whole device pixels: the light one, the face, the dark one.
    const std::uint32_t* bits = tile->DeviceBits();
    const int row = DeviceCoordinate(4) * c.tile;  // above the checkerboard
    for (int x = 0; x < c.tile; ++x) {
        const std::uint32_t expected = x < c.lightBevel            ? 0xFFFFFFFFu
                                       : x >= c.tile - c.darkBevel ? 0xFF808080u
                                                                   : 0xFFC0C0C0u;
        ASSERT_EQ(bits[row + x], expected) << "device column " << x << " of logical row 4";
    }

    auto strip = std::make_unique<TBitmap>();
    strip->SetSize(32, 64);
    for (int d = 0; d <= 32; ++d) {
        strip->Canvas()->Brush.Color = Back;
        strip->Canvas()->FillRect(TRect(0, 0, 32, 64));
        strip->Canvas()->Draw(0, d, tile.get());
        const int top = DeviceCoordinate(d);
        ASSERT_EQ(Block(*strip, 0, top, c.tile, c.tile), own) << "at offset " << d;
        // Above the tile, the backdrop to the last device row.
        const std::vector<std::uint32_t> above = Block(*strip, 0, 0, c.tile, top);
        ASSERT_EQ(std::set<std::uint32_t>(above.begin(), above.end()).count(0xFFC0C0C0u), 0u)
            << "at offset " << d;
    }
}

TEST_P(DevicePixelsAt, NeighbouringTilesAbut) {
    const Case c = GetParam();
    SetDeviceScale(c.scale);
    const auto tile = Tile();
    auto row = std::make_unique<TBitmap>();
    row->SetSize(96, 32);
    row->Canvas()->Brush.Color = Back;
    row->Canvas()->FillRect(TRect(0, 0, 96, 32));
    for (int x : {0, 32, 64}) {
        row->Canvas()->Draw(x, 0, tile.get());
    }
    ASSERT_EQ(row->DeviceWidth(), 3 * c.tile);
    const std::vector<std::uint32_t> own = Block(*tile, 0, 0, c.tile, c.tile);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Block(*row, i * c.tile, 0, c.tile, c.tile), own) << "tile " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, DevicePixelsAt,
                         testing::Values(Case{1.25, 40, 1, 1}, Case{1.5, 48, 2, 1},
                                         Case{1.75, 56, 2, 2}));

TEST_F(DevicePixels, AWholeScaleKeepsNone) {
    SetDeviceScale(2);
    EXPECT_EQ(DeviceScale(), 1);
    const auto tile = Tile();
    EXPECT_EQ(tile->DeviceBits(), tile->Bits());
    EXPECT_EQ(tile->DeviceWidth(), 32);
}

TEST_F(DevicePixels, PixelsWrittenThroughScanLineReachTheDevicePixels) {
    SetDeviceScale(1.5);
    const auto tile = Tile();
    tile->DeviceBits();
    tile->ScanLine(0)[0] = 0xFF123456u;
    EXPECT_EQ(tile->DeviceBits()[0], 0xFF123456u);
    EXPECT_EQ(tile->DeviceBits()[tile->DeviceWidth() + 1], 0xFF123456u);  // (1, 1) of 2×2
}

TEST_F(DevicePixels, AnotherScaleMakesThemAgainFromTheLogicalPixels) {
    SetDeviceScale(1.5);
    const auto tile = Tile();
    SetDeviceScale(1.25);
    EXPECT_EQ(tile->DeviceWidth(), 40);
    EXPECT_EQ(tile->DeviceBits()[20 * 40 + 39], 0xFF808080u);  // the dark bevel, one wide
}

}  // namespace
