// Test fixture for the tile set, the board drawing and the slides: five generated
// 128×128 pictures, the working bitmaps set up as FormCreate does, and the two board
// views as plain 128×128 bitmaps whose frames are recorded. No widget and no Qt is
// involved: the fixture is the source of the system colours, so the bevel colours are
// exact.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Board.h"
#include "graphics/BoardView.h"
#include "graphics/Surface.h"
#include "graphics/Tiles.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/Color.h"

namespace fixture {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (red & 255u) << 16 | (green & 255u) << 8 | (blue & 255u);
}

constexpr Rgb Shadow = MakeRgb(0x40, 0x41, 0x42);
constexpr Rgb Highlight = MakeRgb(0xF0, 0xF1, 0xF2);

inline std::uint32_t Pixel(Rgb rgb) {
    return 0xFF000000u | rgb;
}

// The system colours that the fixture gives the drawing, read at the moment of drawing;
// a test may change them.
struct SystemColours {
    Rgb face = MakeRgb(0xEF, 0xEF, 0xEF);
    Rgb shadow = Shadow;
    Rgb highlight = Highlight;
};

inline SystemColours& Colours() {
    static SystemColours colours;
    return colours;
}

inline TColor ColourOfRole(TColor role) {
    Rgb rgb = Colours().face;
    if (role == clBtnShadow) {
        rgb = Colours().shadow;
    } else if (role == clBtnHighlight) {
        rgb = Colours().highlight;
    }
    return PixelToColor(rgb);
}

// The colour of pixel (x, y) of fixture picture p (1..5): a 256-entry colour table of
// its own, indexed by a value that differs between neighbouring pixels.
inline Rgb PictureColour(int p, int x, int y) {
    const int i = (x + 3 * y) & 255;
    return MakeRgb(i, (255 - i + 40 * p) & 255, p * 50);
}

// Fixture picture p, pixel for pixel.
inline std::unique_ptr<TBitmap> MakePicture(int p) {
    auto picture = std::make_unique<TBitmap>();
    picture->SetSize(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            picture->ScanLine(y)[x] = Pixel(PictureColour(p, x, y));
        }
    }
    return picture;
}

// The pixels of a bitmap, row by row.
using Frame = std::vector<std::uint32_t>;

inline Frame Snapshot(const TBitmap& bitmap) {
    const std::uint32_t* bits = bitmap.Bits();
    return Frame(bits, bits + static_cast<std::size_t>(bitmap.Width()) * bitmap.Height());
}

// A board view: a 128×128 bitmap whose presented frames are counted and, with a hook,
// observed.
class View {
  public:
    View() { bitmap_.SetSize(128, 128); }
    graphics::Surface Surface() {
        return graphics::Surface{bitmap_.Canvas(), bitmap_.Width(), bitmap_.Height(), [this] {
                                     ++presents_;
                                     if (hook_) {
                                         hook_(bitmap_);
                                     }
                                 }};
    }
    void SetFrameHook(std::function<void(const TBitmap&)> hook) { hook_ = std::move(hook); }
    int RefreshCount() const { return presents_; }
    const TBitmap* Picture() const { return &bitmap_; }
    int Width() const { return bitmap_.Width(); }
    int Height() const { return bitmap_.Height(); }

  private:
    TBitmap bitmap_;
    int presents_ = 0;
    std::function<void(const TBitmap&)> hook_;
};

class Drawing : public ::testing::Test {
  protected:
    Drawing() {
        Colours() = SystemColours{};
        SetSystemColorSource(ColourOfRole);
        for (int p = 1; p <= 5; ++p) {
            holders_[p - 1] = MakePicture(p);
        }
        // Program start, then InitView and CreateTiles, in the game window's order.
        PictureBmp = std::make_unique<TBitmap>();
        BackBmp = std::make_unique<TBitmap>();
        graphics::SizeBitmaps(*PictureBmp, *BackBmp);
        graphics::FillBackdrop(*BackBmp, Area.Width(), Area.Height());
        graphics::CreateTiles(TileBmp);
        core::SetSolved(SampleBoard);
        core::SetSolved(Board);
    }

  public:
    ~Drawing() override { SetSystemColorSource(nullptr); }

  protected:
    graphics::Scene Scene() {
        graphics::PictureHolders pictures{};
        for (int i = 0; i < 5; ++i) {
            pictures[i] = holders_[i]->Canvas();
        }
        return graphics::Scene{PictureBmp.get(), BackBmp.get(),  &TileBmp,
                               pictures,         Area.Surface(), Sample.Surface()};
    }
    void DrawAll(int pictureNo = 1) { graphics::DrawAll(Scene(), pictureNo, Board, SampleBoard); }

    // Pixel (x, y) of the picture cell of tile n in fixture picture p.
    static std::uint32_t TilePicturePixel(int p, int n, int x, int y) {
        return Pixel(PictureColour(p, (n - 1) % 4 * 32 + x, (n - 1) / 4 * 32 + y));
    }

    // The pixel that the bevel rule gives tile n of picture p at (x, y).
    static std::uint32_t ExpectedTilePixel(int p, int n, int x, int y) {
        if (x == 0 || (y == 0 && x <= 30)) {
            return Pixel(Highlight);
        }
        if (x == 31 || (y == 31 && x >= 1)) {
            return Pixel(Shadow);
        }
        return TilePicturePixel(p, n, x, y);
    }

    std::array<std::unique_ptr<TBitmap>, 5> holders_;

  public:
    std::unique_ptr<TBitmap> PictureBmp;
    std::unique_ptr<TBitmap> BackBmp;
    graphics::TileTable TileBmp;
    View Area;
    View Sample;
    core::Grid Board{};
    core::Grid SampleBoard{};
};

}  // namespace fixture
