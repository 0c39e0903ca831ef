// Plain colours map to opaque pixels and back directly, without Qt.
#include "platform/drawing/Color.h"

#include <gtest/gtest.h>

namespace {

TEST(Color, PlainColoursBecomeOpaquePixels) {
    EXPECT_EQ(ColorToPixel(clBlack), 0xFF000000u);
    EXPECT_EQ(ColorToPixel(clWhite), 0xFFFFFFFFu);
    EXPECT_EQ(ColorToPixel(RGBColor(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(PixelToColor(0xFF123456u), RGBColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ColorToRGB(RGBColor(1, 2, 3)), RGBColor(1, 2, 3));
}

}  // namespace
