// The bitmap file reader, on files built here byte by byte: each kind of pixel it reads,
// and the damaged or unsupported files it refuses without touching the bitmap.
#include "platform/drawing/Bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/drawing/Bitmap.h"
#include "tests/support/BmpFile.h"

namespace {

std::vector<std::uint32_t> PixelsOf(const TBitmap& b) {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < b.Height(); ++y) {
        all.insert(all.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    }
    return all;
}

constexpr std::uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF,
                        K = 0xFF000000;

struct Readable {
    const char* name;
    BmpFile file;
    int width, height;
    std::vector<std::uint32_t> pixels;  // top row first
    friend void PrintTo(const Readable& r, std::ostream* os) { *os << r.name; }
};

class ReadsTheFile : public ::testing::TestWithParam<Readable> {};

TEST_P(ReadsTheFile, IntoOpaquePixelsTopRowFirst) {
    const Readable& c = GetParam();
    TBitmap bitmap;
    const Bytes file = c.file.Build();
    EXPECT_EQ(CheckBmp(file), "");
    ASSERT_EQ(ReadBmp(file, bitmap), "");
    EXPECT_EQ(bitmap.Width(), c.width);
    EXPECT_EQ(bitmap.Height(), c.height);
    EXPECT_EQ(PixelsOf(bitmap), c.pixels);
}

// Every file is 2×2 unless it says otherwise; rows are stored bottom row first unless the
// height is negative, each padded to four bytes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadsTheFile,
    ::testing::Values(
        Readable{"OneBit",
                 {.bitsPerPixel = 1,
                  .table = {0x000000, 0xFFFFFF},
                  .rows = {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
                 2,
                 2,
                 {W, K, K, W}},
        Readable{"FourBitsOddWidth",
                 {.width = 3,
                  .bitsPerPixel = 4,
                  .table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
                  .rows = {0x32, 0x10, 0, 0, 0x12, 0x30, 0, 0}},
                 3,
                 2,
                 {R, G, B, B, G, R}},
        Readable{"EightBitsTopDown",
                 {.height = -2,
                  .bitsPerPixel = 8,
                  .table = {0xFF0000, 0x00FF00, 0x0000FF},
                  .rows = {0, 1, 0, 0, 2, 0, 0, 0}},
                 2,
                 2,
                 {R, G, B, R}},
        Readable{"IndexPastAShortTableIsBlack",
                 {.width = 1,
                  .height = 1,
                  .bitsPerPixel = 8,
                  .colorsUsed = 1,
                  .table = {0xFFFFFF},
                  .rows = {7, 0, 0, 0}},
                 1,
                 1,
                 {K}},
        Readable{"TwentyFourBitsPadded",
                 {.width = 1, .bitsPerPixel = 24, .rows = {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}},
                 1,
                 2,
                 {R, B}},
        Readable{
            "ThirtyTwoBitsAlphaIgnored",
            {.width = 1, .bitsPerPixel = 32, .rows = {0, 0xFF, 0, 0x00, 0x56, 0x34, 0x12, 0x80}},
            1,
            2,
            {0xFF123456, G}},
        Readable{"SixteenBits555",
                 {.width = 2, .height = 1, .bitsPerPixel = 16, .rows = {0x00, 0x7C, 0x1F, 0x00}},
                 2,
                 1,
                 {R, B}},
        Readable{"SixteenBits565ByMasks",
                 {.width = 2,
                  .height = 1,
                  .bitsPerPixel = 16,
                  .compression = 3,
                  .masks = {0xF800, 0x07E0, 0x001F},
                  .rows = {0xE0, 0x07, 0x00, 0xF8}},
                 2,
                 1,
                 {G, R}},
        Readable{"ThirtyTwoBitsMasksInAVersion5Header",
                 {.headerSize = 124,
                  .width = 1,
                  .height = 1,
                  .bitsPerPixel = 32,
                  .compression = 3,
                  .masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
                  .rows = {0xFF, 0x00, 0x00, 0x00}},
                 1,
                 1,
                 {R}},
        Readable{"Os2HeaderWithThreeByteColours",
                 {.headerSize = 12,
                  .width = 2,
                  .height = 1,
                  .bitsPerPixel = 8,
                  .table = {0x0000FF, 0x00FF00},
                  .rows = {1, 0, 0, 0}},
                 2,
                 1,
                 {G, B}}),
    [](const auto& info) { return std::string(info.param.name); });

// An 8-bit file of an odd width, whose rows are padded, with a full table of 256
// colours: pixel (x, y) has index (x + 3y) mod 256, and colour i is (i, 255 - i, 37i).
TEST(ReadsTheFile, AnEightBitFileOfAnOddWidthWithAFullTable) {
    const int width = 37;
    const int height = 21;
    const int rowBytes = 40;
    const auto colour = [](int i) {
        return static_cast<std::uint32_t>(i << 16 | (255 - i) << 8 | ((i * 37) & 255));
    };
    BmpFile file{.width = width, .height = height, .bitsPerPixel = 8};
    for (int i = 0; i < 256; ++i) {
        file.table.push_back(colour(i));
    }
    for (int y = height - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < rowBytes; ++x) {
            file.rows.push_back(x < width ? static_cast<std::uint8_t>((x + 3 * y) & 255) : 0);
        }
    }
    TBitmap bitmap;
    ASSERT_EQ(ReadBmp(file.Build(), bitmap), "");
    ASSERT_EQ(bitmap.Width(), width);
    ASSERT_EQ(bitmap.Height(), height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(bitmap.ScanLine(y)[x], 0xFF000000u | colour((x + 3 * y) & 255))
                << x << "," << y;
        }
    }
}

// A file made from a plain 1×1, 24-bit one: `change` alters its header before it is built,
// `damage` its bytes after.
struct Refused {
    const char* name;
    void (*change)(BmpFile&);
    void (*damage)(Bytes&);
    const char* reason;
    friend void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }
};

class RefusesTheFile : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusesTheFile, SayingWhyAndLeavingTheBitmapAsItWas) {
    const Refused& c = GetParam();
    BmpFile plain{.width = 1, .height = 1, .bitsPerPixel = 24, .rows = {1, 2, 3, 0}};
    if (c.change != nullptr) {
        c.change(plain);
    }
    Bytes file = plain.Build();
    if (c.damage != nullptr) {
        c.damage(file);
    }
    TBitmap bitmap;
    bitmap.SetSize(3, 1);
    bitmap.ScanLine(0)[1] = 0xFF123456;
    EXPECT_EQ(CheckBmp(file), c.reason);
    EXPECT_EQ(ReadBmp(file, bitmap), c.reason);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 1);
    EXPECT_EQ(bitmap.ScanLine(0)[1], 0xFF123456u);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, RefusesTheFile,
    ::testing::Values(
        Refused{"Empty", nullptr, [](Bytes& b) { b.clear(); }, "not a Windows bitmap"},
        Refused{"NotABitmap", nullptr, [](Bytes& b) { b[0] = 'P'; }, "not a Windows bitmap"},
        Refused{"UnknownHeader", [](BmpFile& f) { f.headerSize = 264; }, nullptr,
                "unknown bitmap header of 264 bytes"},
        Refused{"HeaderCutShort", nullptr, [](Bytes& b) { b.resize(30); },
                "the bitmap header is cut short"},
        Refused{"PixelsCutShort", nullptr, [](Bytes& b) { b.resize(14 + 40 + 2); },
                "the pixels are cut short"},
        Refused{"NoWidth", [](BmpFile& f) { f.width = 0; }, nullptr, "a bitmap of 0×1 pixels"},
        Refused{"FarTooTall", [](BmpFile& f) { f.height = -2'000'000'000; }, nullptr,
                "a bitmap of 1×2000000000 pixels"},
        Refused{"TallerThanItsPixels", [](BmpFile& f) { f.height = 30000; }, nullptr,
                "the pixels are cut short"},
        Refused{"TwoBitsAPixel", [](BmpFile& f) { f.bitsPerPixel = 2; }, nullptr, "2 bits a pixel"},
        Refused{"RunLengthCompressed",
                [](BmpFile& f) {
                    f.bitsPerPixel = 8;
                    f.compression = 1;
                    f.table = {0};
                },
                nullptr, "compressed bitmaps are not read"},
        Refused{"MasksWithAGap",
                [](BmpFile& f) {
                    f.bitsPerPixel = 32;
                    f.compression = 3;
                    f.masks = {0x00FF00FF, 0x0000FF00, 0};
                },
                nullptr, "a channel mask with a gap"},
        Refused{"PixelsPastTheEnd", nullptr,
                [](Bytes& b) {
                    b[10] = 0xFF;
                    b[11] = 0xFF;
                },
                "the pixels are cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
