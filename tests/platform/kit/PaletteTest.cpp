// Tests of the colours: plain colours map to pixels directly; system colours follow the
// application palette at the moment a drawing operation uses them.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/Color.h"

namespace {

// Sets the three button roles of the application palette; restores the old palette at
// the end of the test.
class PaletteTest : public ::testing::Test {
  protected:
    void TearDown() override { QGuiApplication::setPalette(saved_); }

    static void SetButtonColours(QRgb face, QRgb shadow, QRgb highlight) {
        QPalette palette = QGuiApplication::palette();
        palette.setColor(QPalette::Button, QColor(face));
        palette.setColor(QPalette::Dark, QColor(shadow));
        palette.setColor(QPalette::Light, QColor(highlight));
        QGuiApplication::setPalette(palette);
    }

  private:
    QPalette saved_ = QGuiApplication::palette();
};

TEST(Color, PlainColoursBecomeOpaquePixels) {
    EXPECT_EQ(ColorToPixel(clBlack), 0xFF000000u);
    EXPECT_EQ(ColorToPixel(clWhite), 0xFFFFFFFFu);
    EXPECT_EQ(ColorToPixel(RGBColor(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(PixelToColor(0xFF123456u), RGBColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ColorToRGB(RGBColor(1, 2, 3)), RGBColor(1, 2, 3));
}

TEST_F(PaletteTest, SystemColoursAreTheirPaletteRoles) {
    SetButtonColours(qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90));
    EXPECT_EQ(ColorToRGB(clBtnFace), RGBColor(10, 20, 30));
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGBColor(40, 50, 60));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), RGBColor(70, 80, 90));
    EXPECT_EQ(ColorToPixel(clBtnShadow), 0xFF28323Cu);
}

TEST_F(PaletteTest, ASystemColourIsResolvedWhenItIsDrawnNotWhenItIsSet) {
    TBitmap bitmap;
    bitmap.SetWidth(2);
    bitmap.SetHeight(1);
    TCanvas& canvas = *bitmap.Canvas();
    SetButtonColours(qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3));
    canvas.Brush.Color = clBtnFace;
    canvas.Pen.Color = clBtnShadow;
    SetButtonColours(qRgb(101, 102, 103), qRgb(201, 202, 203), qRgb(3, 3, 3));
    canvas.FillRect(TRect(0, 0, 1, 1));
    canvas.MoveTo(1, 0);
    canvas.LineTo(2, 0);
    EXPECT_EQ(canvas.Pixels(0, 0), RGBColor(101, 102, 103));
    EXPECT_EQ(canvas.Pixels(1, 0), RGBColor(201, 202, 203));
}

}  // namespace
