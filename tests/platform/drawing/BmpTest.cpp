// The bitmap file reader, on files built here byte by byte: each kind of pixel it reads,
// and the damaged or unsupported files it refuses without touching the bitmap.
#include "platform/drawing/Bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/drawing/Bitmap.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low byte first, as bitmap files store numbers: 0x1234 becomes 34 12. Bits above the
// lowest 16 are dropped.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The low half goes first, so 0x00000036 is stored as 36 00 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A file with the Windows header of `headerSize` bytes (40 to 124; 12 gives the OS/2
// header), the colour table and channel masks as given, and the pixel rows exactly as
// given (padding included).
struct BmpFile {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    // A negative height marks rows stored top first; the pixel count uses its absolute value.
    std::int32_t height = 2;
    std::uint16_t bitsPerPixel = 24;
    // 0 is plain pixels, 1 run-length coding for 8-bit pixels, and 3 pixels split by the channel
    // masks.
    std::uint32_t compression = 0;
    // Written as given and not counted from the table, so the two may differ: the four-bit case
    // has four colours and leaves this at 0.
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> table{};  // 0x00RRGGBB
    std::vector<std::uint32_t> masks{};  // after a 40-byte header, or inside a longer one
    Bytes rows{};

    // Puts the file together in its stored order: a 14-byte file header, the bitmap header, the
    // colours, the rows. The parts are built first because the file header holds the total size
    // and the place of the pixels, which depend on their lengths.
    Bytes Build() const {
        Bytes header;
        // The OS/2 header is 4 + 2 + 2 + 2 + 2 = 12 bytes. Its sizes are 16 bits wide and it has
        // no room for compression, colour count or masks, so those fields are ignored.
        const bool core = headerSize == 12;
        Put32(header, headerSize);
        if (core) {
            Put16(header, static_cast<std::uint32_t>(width));
            Put16(header, static_cast<std::uint32_t>(height));
            Put16(header, 1);
            Put16(header, bitsPerPixel);
        } else {
            Put32(header, static_cast<std::uint32_t>(width));
            // The cast keeps the bit pattern of a negative height: -2 is stored as 0xFFFFFFFE,
            // which reads back as -2 when taken as signed.
            Put32(header, static_cast<std::uint32_t>(height));
            Put16(header, 1);
            Put16(header, bitsPerPixel);
            Put32(header, compression);
            Put32(header, static_cast<std::uint32_t>(rows.size()));
            Put32(header, 2835);
            Put32(header, 2835);
            Put32(header, colorsUsed);
            Put32(header, 0);
            // The fields so far fill exactly 40 bytes, so the masks land at byte 40 of the header.
            // That is just behind a 40-byte header and inside a longer one.
            for (std::uint32_t m : masks) {
                Put32(header, m);
            }
            // Pads a longer header with zeros and never shortens one. With a 40-byte header and
            // three masks there are 52 bytes, and resizing to the header size alone would cut the
            // masks off.
            header.resize(std::max<std::size_t>(header.size(), headerSize), 0);
        }
        Bytes colours;
        for (std::uint32_t c : table) {
            // Colours are stored blue, green, red, so 0x00FF0000 becomes 00 00 FF. The fourth
            // byte, written below, belongs to the Windows header only.
            colours.push_back(static_cast<std::uint8_t>(c & 0xFF));
            colours.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
            colours.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
            if (!core) {
                colours.push_back(0);
            }
        }
        // For a 1×1, 24-bit file this is 14 + 40 + 0 = 54, and the whole file is 58 bytes with its
        // one padded row.
        const auto bitsAt = static_cast<std::uint32_t>(14 + header.size() + colours.size());
        Bytes file = {'B', 'M'};
        Put32(file, bitsAt + static_cast<std::uint32_t>(rows.size()));
        Put32(file, 0);
        Put32(file, bitsAt);
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), colours.begin(), colours.end());
        file.insert(file.end(), rows.begin(), rows.end());
        return file;
    }
};

std::vector<std::uint32_t> PixelsOf(const TBitmap& b) {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < b.Height(); ++y) {
        // Takes exactly Width() pixels from each row pointer, from the top row down.
        all.insert(all.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    }
    return all;
}

// Pixels as the bitmap holds them, with the alpha byte at 0xFF. The expected values use these,
// while the colour tables leave the top byte at 0.
constexpr std::uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF,
                        K = 0xFF000000;

struct Readable {
    const char* name;
    BmpFile file;
    int width, height;
    std::vector<std::uint32_t> pixels;  // top row first
    // GoogleTest finds this through the type of its argument and prints the case's name in place
    // of the raw contents.
    friend void PrintTo(const Readable& r, std::ostream* os) { *os << r.name; }
};

class ReadsTheFile : public ::testing::TestWithParam<Readable> {};

TEST_P(ReadsTheFile, IntoOpaquePixelsTopRowFirst) {
    const Readable& c = GetParam();
    TBitmap bitmap;
    const Bytes file = c.file.Build();
    // An empty string means the file is accepted. The check alone must agree with the full read.
    EXPECT_EQ(CheckBmp(file), "");
    // An assertion, because the size and pixels checked below mean nothing after a refusal.
    ASSERT_EQ(ReadBmp(file, bitmap), "");
    EXPECT_EQ(bitmap.Width(), c.width);
    EXPECT_EQ(bitmap.Height(), c.height);
    // In the one-bit case the first stored row, 0x40, starts with the bits 0 1 and gives black,
    // white at the bottom. The second, 0x80, gives white, black at the top. Read from the top this
    // is W, K, K, W.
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

// A file made from a plain 1×1, 24-bit one: `change` alters its header before it is built,
// `damage` its bytes after.
struct Refused {
    const char* name;
    // Plain function pointers, which the lambdas in the table convert to because they capture
    // nothing. A null one skips its step.
    void (*change)(BmpFile&);
    void (*damage)(Bytes&);
    // The exact text expected from both the check and the read.
    const char* reason;
    friend void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }
};

class RefusesTheFile : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusesTheFile, SayingWhyAndLeavingTheBitmapAsItWas) {
    const Refused& c = GetParam();
    // One pixel of three bytes and one byte of padding, as each row is filled up to a multiple of
    // four.
    BmpFile plain{.width = 1, .height = 1, .bitsPerPixel = 24, .rows = {1, 2, 3, 0}};
    if (c.change != nullptr) {
        c.change(plain);
    }
    // Built after the header change, so the stored size and pixel offset fit the altered header
    // and only the intended fault is left.
    Bytes file = plain.Build();
    if (c.damage != nullptr) {
        c.damage(file);
    }
    TBitmap bitmap;
    // A size unlike the file's 1×1 and one marked pixel, so that a resize or a write before the
    // refusal would show below.
    bitmap.SetSize(3, 1);
    bitmap.ScanLine(0)[1] = 0xFF123456;
    EXPECT_EQ(CheckBmp(file), c.reason);
    EXPECT_EQ(ReadBmp(file, bitmap), c.reason);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 1);
    EXPECT_EQ(bitmap.ScanLine(0)[1], 0xFF123456u);
}

// Most sizes follow from the 58-byte plain file: 30 bytes leave 16 of the 40 header bytes, and 56
// leave two of the row's four. A height of 30000 calls for 120000 bytes of rows where there are
// four. The height of -2000000000 is reported without its sign, which gives only the row order.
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
                    // At 32 bits the four row bytes are exactly one pixel, so the masks are the
                    // only thing wrong. 0x00FF00FF has two runs of set bits with a hole between
                    // them.
                    f.bitsPerPixel = 32;
                    f.compression = 3;
                    f.masks = {0x00FF00FF, 0x0000FF00, 0};
                },
                nullptr, "a channel mask with a gap"},
        Refused{"PixelsPastTheEnd", nullptr,
                [](Bytes& b) {
                    // Bytes 10 to 13 hold the offset of the pixels. Setting the lower two turns 54
                    // into 65535, far beyond the end of the file.
                    b[10] = 0xFF;
                    b[11] = 0xFF;
                },
                "the pixels are cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
