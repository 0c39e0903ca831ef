// The stored puzzle pictures, the About picture and the 16-colour icon keep the sizes, bit
// depths, colour tables and row order the program is built for: read with plain C++, no Qt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#ifndef VARROWIN_RESOURCE_DIR
#error "VARROWIN_RESOURCE_DIR must name the resources folder"
#endif

namespace {

// Binary mode keeps the bytes as stored. A file that can't be opened gives an empty vector, not an
// error, so both tests check the size before they read a field.
std::vector<std::uint8_t> ReadFile(const std::string& relative) {
    std::ifstream in(std::string(VARROWIN_RESOURCE_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian: the bytes 28 00 give 40. The bounds-checked at() throws past the end, so a file
// cut short fails the test instead of being read out of range.
std::uint32_t U16(const std::vector<std::uint8_t>& d, std::size_t at) {
    return d.at(at) | d.at(at + 1) << 8;
}

// The low half comes first. U16 returns an unsigned value, so shifting the high half by 16 can't
// overflow a signed int.
std::uint32_t U32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return U16(d, at) | U16(d, at + 2) << 16;
}

// For fields that carry a sign: FFFFFF80 reads as -128, so a height stored negative, which marks
// rows stored top-down, can't equal the positive height wanted.
std::int32_t I32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return static_cast<std::int32_t>(U32(d, at));
}

// The expected values for one file. `bitsPerPixel` must be 8 or 4, since the pixel loop takes
// whatever isn't 8 as two pixels to a byte.
struct StoredBitmap {
    const char* file;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t bitsPerPixel;
    std::uint32_t colours;
};

// GoogleTest finds this overload by its argument's type and names the file in its messages instead
// of dumping the struct's bytes.
void PrintTo(const StoredBitmap& b, std::ostream* os) {
    *os << b.file;
}

class StoredBitmapTest : public testing::TestWithParam<StoredBitmap> {};

TEST_P(StoredBitmapTest, IsAnUncompressedBottomUpBmpOfItsSizeDepthAndColourTable) {
    const StoredBitmap& want = GetParam();
    const std::vector<std::uint8_t> d = ReadFile(want.file);
    // 54 is the 14-byte file header plus the 40-byte info header, so the fixed fields below lie
    // inside the file.
    ASSERT_GE(d.size(), 54u) << "missing or cut short: " << want.file;

    // BITMAPFILEHEADER
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    EXPECT_EQ(U32(d, 2), d.size()) << "bfSize";
    const std::uint32_t offset = U32(d, 10);

    // BITMAPINFOHEADER
    ASSERT_EQ(U32(d, 14), 40u) << "biSize: a BITMAPINFOHEADER";
    EXPECT_EQ(I32(d, 18), want.width);
    EXPECT_EQ(I32(d, 22), want.height) << "positive height: rows stored bottom-up";
    EXPECT_EQ(U16(d, 26), 1u) << "planes";
    ASSERT_EQ(U16(d, 28), want.bitsPerPixel);
    EXPECT_EQ(U32(d, 30), 0u) << "compression BI_RGB";
    EXPECT_EQ(U32(d, 46), want.colours) << "biClrUsed";
    // With 32 colours the pixels start at 14 + 40 + 128 = 182.
    EXPECT_EQ(offset, 14u + 40u + 4u * want.colours) << "room for exactly the colour table";

    // Rows are padded to whole groups of 4 bytes: 310 pixels at 4 bits are 1240 bits or 155 bytes,
    // stored as 156.
    const std::size_t stride =
        (static_cast<std::size_t>(want.width) * want.bitsPerPixel + 31) / 32 * 4;
    const std::size_t imageSize = stride * want.height;
    const std::uint32_t sizeImage = U32(d, 34);
    EXPECT_TRUE(sizeImage == 0 || sizeImage == imageSize) << "biSizeImage " << sizeImage;
    // Must stop the test on a mismatch, because the pixel loop indexes `d` without a bounds check.
    ASSERT_EQ(d.size(), offset + imageSize) << "file size from the row stride";

    // Every pixel names an entry of the colour table.
    std::uint32_t largest = 0;
    for (std::int32_t y = 0; y < want.height; ++y) {
        for (std::int32_t x = 0; x < want.width; ++x) {
            const std::size_t bit = static_cast<std::size_t>(x) * want.bitsPerPixel;
            const std::uint8_t byte = d[offset + y * stride + bit / 8];
            // At 4 bits the left pixel is the high half of the byte: x = 3 starts at bit 12, so it
            // is the low half of the row's byte 1.
            const std::uint32_t index =
                want.bitsPerPixel == 8 ? byte : (bit % 8 == 0 ? byte >> 4 : byte & 0x0f);
            largest = std::max(largest, index);
        }
    }
    EXPECT_LT(largest, want.colours) << "a pixel index beyond the colour table";
}

INSTANTIATE_TEST_SUITE_P(Resources, StoredBitmapTest,
                         testing::Values(StoredBitmap{"pictures/picture1.bmp", 128, 128, 8, 32},
                                         StoredBitmap{"pictures/picture2.bmp", 128, 128, 8, 128},
                                         StoredBitmap{"pictures/picture3.bmp", 128, 128, 8, 128},
                                         StoredBitmap{"pictures/picture4.bmp", 128, 128, 8, 128},
                                         StoredBitmap{"pictures/picture5.bmp", 128, 128, 8, 128},
                                         StoredBitmap{"about.bmp", 310, 104, 4, 16}),
                         [](const testing::TestParamInfo<StoredBitmap>& info) {
                             // Test names can't hold slashes or dots, so "pictures/picture1.bmp"
                             // becomes "picturespicture1bmp". The names must stay distinct once
                             // stripped.
                             std::string name;
                             for (const char* c = info.param.file; *c != '\0'; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             }
                             return name;
                         });

TEST(StoredIconTest, Holds16And32PixelImagesWith16Colours) {
    const std::vector<std::uint8_t> d = ReadFile("icon/varrowin.ico");
    ASSERT_GE(d.size(), 6u) << "missing: icon/varrowin.ico";
    EXPECT_EQ(U16(d, 0), 0u);
    ASSERT_EQ(U16(d, 2), 1u) << "type 1: an icon";
    const std::uint32_t count = U16(d, 4);
    bool has16 = false;
    bool has32 = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        // A 6-byte header, then 16 bytes an entry: the second entry starts at 22.
        const std::size_t e = 6 + 16 * i;
        const std::uint32_t w = d.at(e);
        const std::uint32_t h = d.at(e + 1);
        const std::uint32_t bytes = U32(d, e + 8);
        const std::uint32_t at = U32(d, e + 12);
        ASSERT_LE(at + bytes, d.size()) << "entry " << i << " lies outside the file";
        // The image itself: a BITMAPINFOHEADER of double height (colour and mask), 4 bpp.
        ASSERT_EQ(U32(d, at), 40u) << "entry " << i;
        EXPECT_EQ(I32(d, at + 4), static_cast<std::int32_t>(w));
        EXPECT_EQ(I32(d, at + 8), static_cast<std::int32_t>(2 * h));
        EXPECT_EQ(U16(d, at + 14), 4u) << "entry " << i << " bits per pixel";
        EXPECT_EQ(U16(d, e + 6), 4u) << "entry " << i << " directory bit count";
        EXPECT_EQ(d.at(e + 2), 16u) << "entry " << i << " colour count";
        // The EXPECT checks above don't end the loop, so depth and squareness are tested again
        // before a size counts as found.
        if (U16(d, at + 14) == 4 && w == h) {
            has16 = has16 || w == 16;
            has32 = has32 || w == 32;
        }
    }
    // An icon with no entries skips the loop and fails here.
    EXPECT_TRUE(has16) << "no 16x16 image at 4 bpp";
    EXPECT_TRUE(has32) << "no 32x32 image at 4 bpp";
}

}  // namespace
