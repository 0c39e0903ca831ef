// Tests of the bitmap and its canvas: sizes, lines, fills, copies and clipping, in plain
// RGB colours (no application palette needed).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Canvas.h"

namespace {

// Draws on small bitmaps and compares the whole surface, pixel by pixel, with a colour worked out
// separately for each position. Helpers make a filled bitmap or one whose pixels all differ, and
// one comparison routine takes the expected colours as a function. The clipping tests share a
// table of rectangles that cross or miss the edges, used as target or as source. The last test
// counts change notices instead of looking at pixels.
constexpr TColor Red = RGBColor(255, 0, 0);
constexpr TColor Green = RGBColor(0, 255, 0);

std::unique_ptr<TBitmap> MakeBitmap(int width, int height, TColor fill = clWhite) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    // The brush keeps this colour afterwards, so a later fill in a test uses it unless the test
    // sets another.
    bitmap->Canvas()->Brush.Color = fill;
    bitmap->Canvas()->FillRect(TRect(0, 0, width, height));
    return bitmap;
}

// Every pixel of the bitmap against the colour the predicate expects there.
void ExpectPixels(const TBitmap& bitmap, const std::function<TColor(int x, int y)>& expected) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            // The assertion leaves only this helper at the first wrong pixel, so one fault gives
            // one message and the calling test goes on to its next case.
            ASSERT_EQ(bitmap.Canvas()->Pixels(x, y), expected(x, y)) << "at " << x << "," << y;
        }
    }
}

TEST(Bitmap, IsCreatedEmptyAndSizedByWidthThenHeight) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    bitmap.SetWidth(32);
    EXPECT_EQ(bitmap.Width(), 32);
    EXPECT_EQ(bitmap.Height(), 0);
    bitmap.SetHeight(16);
    EXPECT_EQ(bitmap.Height(), 16);
    // No fill was made: the pixels that appear once both sizes are above zero are white by
    // themselves.
    ExpectPixels(bitmap, [](int, int) { return clWhite; });
}

TEST(Bitmap, ResizeKeepsTheCommonPixelsAndMakesTheNewOnesWhite) {
    auto bitmap = MakeBitmap(4, 3, Red);
    bitmap->SetWidth(6);
    bitmap->SetHeight(2);
    // From 4×3 to 6×2, columns 0 to 3 stay red, columns 4 and 5 are new and white, and the third
    // row is gone.
    ExpectPixels(*bitmap, [](int x, int) { return x < 4 ? Red : clWhite; });
}

TEST(Canvas, LineToDrawsTheStartPointButNotTheEndPoint) {
    struct Case {
        TPoint from, to;
    };
    // Right, left, down, up.
    for (const Case& c :
         {Case{{1, 2}, {6, 2}}, Case{{6, 2}, {1, 2}}, Case{{3, 0}, {3, 5}}, Case{{3, 5}, {3, 0}}}) {
        auto bitmap = MakeBitmap(8, 6);
        TCanvas& canvas = *bitmap->Canvas();
        canvas.Pen.Color = Red;
        canvas.MoveTo(c.from.X, c.from.Y);
        canvas.LineTo(c.to.X, c.to.Y);
        // The pen moves to the end point although that pixel is not drawn, so a following line
        // starts by drawing it.
        EXPECT_EQ(canvas.PenPos(), c.to);
        // True from a up to but without b, in either direction: 1 to 6 covers 1 to 5, and 6 to 1
        // covers 6 down to 2.
        const auto between = [](int v, int a, int b) {
            return a < b ? v >= a && v < b : v <= a && v > b;
        };
        ExpectPixels(*bitmap, [&](int x, int y) {
            const bool on = c.from.Y == c.to.Y ? y == c.from.Y && between(x, c.from.X, c.to.X)
                                               : x == c.from.X && between(y, c.from.Y, c.to.Y);
            return on ? Red : clWhite;
        });
    }
}

TEST(Canvas, LineToTheCurrentPositionDrawsNothing) {
    auto bitmap = MakeBitmap(4, 4);
    bitmap->Canvas()->Pen.Color = Red;
    bitmap->Canvas()->MoveTo(2, 2);
    bitmap->Canvas()->LineTo(2, 2);
    ExpectPixels(*bitmap, [](int, int) { return clWhite; });
}

TEST(Canvas, DiagonalLineLeavesOutItsEndPoint) {
    auto bitmap = MakeBitmap(6, 6);
    bitmap->Canvas()->Pen.Color = Red;
    bitmap->Canvas()->LineTo(4, 4);  // from the start position (0, 0)
    // The pixels (0, 0) to (3, 3) are red and (4, 4) stays white.
    ExpectPixels(*bitmap, [](int x, int y) { return x == y && x < 4 ? Red : clWhite; });
}

TEST(Canvas, StartsWithABlackPenAndAWhiteBrushAtZeroZero) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Canvas()->Pen.Color, clBlack);
    EXPECT_EQ(bitmap.Canvas()->Brush.Color, clWhite);
    EXPECT_EQ(bitmap.Canvas()->PenPos(), (TPoint{0, 0}));
}

TEST(Canvas, PixelsOutsideTheSurfaceReadAsInvalid) {
    auto bitmap = MakeBitmap(3, 2, Red);
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 1), Red);
    // For a 3×2 surface these are the first positions past each edge: -1 on the left and top, 3 on
    // the right, 2 at the bottom.
    for (TPoint p : {TPoint{-1, 0}, TPoint{0, -1}, TPoint{3, 0}, TPoint{0, 2}}) {
        EXPECT_EQ(bitmap->Canvas()->Pixels(p.X, p.Y), static_cast<TColor>(-1));
    }
}

// ---- Clipping ---------------------------------------------------------------------------
// Each operation runs over an edge of an 8×6 surface; every pixel is then checked, so a
// write that wrapped into a neighbouring row would show as well as one outside the
// buffer (which the sanitizer build catches).

constexpr int W = 8;
constexpr int H = 6;

struct RectCase {
    std::string name;
    TRect rect;
};

// Chosen for the 8×6 surface. "all round" covers it entirely and sticks out on each side, and
// "wholly outside" starts at x = 9, past the last column, 7.
const RectCase EdgeRects[] = {
    {"left", TRect(-3, 1, 2, 4)},        {"top", TRect(2, -5, 5, 2)},
    {"right", TRect(6, 1, 12, 3)},       {"bottom", TRect(1, 4, 4, 9)},
    {"all round", TRect(-2, -2, 10, 8)}, {"wholly outside", TRect(9, 0, 12, 3)},
};

bool Inside(const TRect& r, int x, int y) {
    // Right and bottom are not part of the rectangle, so TRect(6, 1, 12, 3) covers rows 1 and 2.
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

TEST(CanvasClipping, FillRect) {
    for (const RectCase& c : EdgeRects) {
        SCOPED_TRACE(c.name);
        auto bitmap = MakeBitmap(W, H);
        bitmap->Canvas()->Brush.Color = Red;
        bitmap->Canvas()->FillRect(c.rect);
        ExpectPixels(*bitmap, [&](int x, int y) { return Inside(c.rect, x, y) ? Red : clWhite; });
    }
}

// A source whose every pixel is distinct, so a copy shows where each pixel came from.
TColor SourceColor(int x, int y) {
    // The offset of 100 keeps the colours apart from the white background. The coordinates must
    // stay below 156 to fit a byte, and the largest bitmap here is 16 wide.
    return RGBColor(static_cast<std::uint8_t>(x + 100), static_cast<std::uint8_t>(y + 100), 7);
}

std::unique_ptr<TBitmap> PatternBitmap(int width, int height) {
    auto bitmap = MakeBitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap->Canvas()->Brush.Color = SourceColor(x, y);
            // A rectangle one pixel wide and high, so the pattern relies on FillRect leaving out
            // the right and bottom edges.
            bitmap->Canvas()->FillRect(TRect(x, y, x + 1, y + 1));
        }
    }
    return bitmap;
}

TEST(CanvasClipping, CopyRectDestinationOverTheEdges) {
    auto source = PatternBitmap(16, 16);
    for (const RectCase& c : EdgeRects) {
        SCOPED_TRACE(c.name);
        auto bitmap = MakeBitmap(W, H);
        // The source rectangle starts at (5, 5), inside the 16×16 source.
        const TRect from(5, 5, 5 + c.rect.Width(), 5 + c.rect.Height());
        // The "all round" rectangle is 12 wide, so its source runs to column 17 of 16. The extra
        // column would land at x = 9 of the target, off the surface, and leaves the expected
        // colours alone.
        bitmap->Canvas()->CopyRect(c.rect, source->Canvas(), from);
        ExpectPixels(*bitmap, [&](int x, int y) {
            // A clipped target must shift the source by the same amount. For "left", pixel (0, 1)
            // is the fourth column of the copy and comes from source pixel (8, 5).
            return Inside(c.rect, x, y) ? SourceColor(x - c.rect.Left + 5, y - c.rect.Top + 5)
                                        : clWhite;
        });
    }
}

TEST(CanvasClipping, CopyRectSourceOverTheEdges) {
    auto source = PatternBitmap(W, H);
    for (const RectCase& c : EdgeRects) {
        SCOPED_TRACE(c.name);
        auto bitmap = MakeBitmap(16, 16);
        // The destination starts at (5, 5); pixels whose source lies outside stay white.
        const TRect to(5, 5, 5 + c.rect.Width(), 5 + c.rect.Height());
        bitmap->Canvas()->CopyRect(to, source->Canvas(), c.rect);
        const TRect surface(0, 0, W, H);
        ExpectPixels(*bitmap, [&](int x, int y) {
            // Maps a target pixel back to its source. For "left", x = 5 to 7 come from source
            // columns -3 to -1 and stay white, and x = 8 shows column 0.
            const int sx = x - 5 + c.rect.Left;
            const int sy = y - 5 + c.rect.Top;
            return Inside(to, x, y) && Inside(surface, sx, sy) ? SourceColor(sx, sy) : clWhite;
        });
    }
}

TEST(CanvasClipping, DrawOverEachEdge) {
    auto graphic = PatternBitmap(4, 3);
    // The corner positions leave a single pixel visible: at (-3, -2) it is the graphic's last, (3,
    // 2), and at (7, 5) its first. At (20, 1) nothing shows.
    for (TPoint at : {TPoint{-2, 1}, TPoint{2, -2}, TPoint{6, 2}, TPoint{3, 5}, TPoint{-3, -2},
                      TPoint{7, 5}, TPoint{20, 1}}) {
        SCOPED_TRACE(std::to_string(at.X) + "," + std::to_string(at.Y));
        auto bitmap = MakeBitmap(W, H);
        bitmap->Canvas()->Draw(at.X, at.Y, graphic.get());
        const TRect placed(at.X, at.Y, at.X + 4, at.Y + 3);
        ExpectPixels(*bitmap, [&](int x, int y) {
            return Inside(placed, x, y) ? SourceColor(x - at.X, y - at.Y) : clWhite;
        });
    }
}

TEST(CanvasClipping, LineToRunningOffEachEdge) {
    struct Case {
        TPoint from, to;
    };
    for (const Case& c : {Case{{-5, 2}, {3, 2}}, Case{{5, 2}, {20, 2}}, Case{{4, -9}, {4, 3}},
                          Case{{4, 3}, {4, 40}}, Case{{-3, -1}, {-3, 5}}}) {
        auto bitmap = MakeBitmap(W, H);
        bitmap->Canvas()->Pen.Color = Red;
        bitmap->Canvas()->MoveTo(c.from.X, c.from.Y);
        bitmap->Canvas()->LineTo(c.to.X, c.to.Y);
        // The pen takes the end point as given, even where it lies off the surface.
        EXPECT_EQ(bitmap->Canvas()->PenPos(), c.to);
        // Works because these lines all run right or down: the open right or bottom side leaves
        // out the end point, and a reversed line would give an empty rectangle. From (5, 2) to
        // (20, 2) only columns 5 to 7 are on the surface.
        const TRect line = c.from.Y == c.to.Y ? TRect(c.from.X, c.from.Y, c.to.X, c.from.Y + 1)
                                              : TRect(c.from.X, c.from.Y, c.from.X + 1, c.to.Y);
        ExpectPixels(*bitmap, [&](int x, int y) { return Inside(line, x, y) ? Red : clWhite; });
    }
}

TEST(Canvas, CopyRectWithinOneCanvasReadsTheSourceFirst) {
    // The shifts go both ways, so no single copying order hides an overlap. With (1, 1), a plain
    // top-down copy would overwrite row 3 before reading it.
    for (TPoint d : {TPoint{1, 1}, TPoint{-1, -1}, TPoint{2, 0}, TPoint{0, -2}}) {
        auto bitmap = PatternBitmap(W, H);
        const TRect from(2, 2, 6, 4);
        const TRect to(2 + d.X, 2 + d.Y, 6 + d.X, 4 + d.Y);
        bitmap->Canvas()->CopyRect(to, bitmap->Canvas(), from);
        ExpectPixels(*bitmap, [&](int x, int y) {
            // Expected colours come from the pattern as it was before the copy, also for source
            // pixels that the copy has overwritten.
            return Inside(to, x, y) ? SourceColor(x - d.X, y - d.Y) : SourceColor(x, y);
        });
    }
}

TEST(Canvas, FillRectUsesTheBrushAtTheTimeOfTheFill) {
    auto bitmap = MakeBitmap(4, 4);
    bitmap->Canvas()->Brush.Color = Green;
    bitmap->Canvas()->FillRect(TRect(0, 0, 2, 4));
    bitmap->Canvas()->Brush.Color = Red;
    bitmap->Canvas()->FillRect(TRect(2, 0, 4, 4));
    // Changing the brush leaves the first half green, so a fill takes its colour when it is
    // called.
    ExpectPixels(*bitmap, [](int x, int) { return x < 2 ? Green : Red; });
}

// OnChange follows every operation that wrote a pixel, and none that wrote nothing: a
// control repaints after the first kind and is left alone after the second.
TEST(Canvas, OnChangeFollowsEachOperationThatWrotePixelsAndNoOther) {
    struct Case {
        const char* name;
        std::function<void(TCanvas&, const TCanvas& other)> draw;
        // Notices expected for the whole operation, one however many pixels it writes.
        int changes;
    };
    // The surfaces are white and so is the brush, so the fill and the drawn 2×2 bitmap put white
    // on white and still count. What matters is that pixels were written, not that they look
    // different.
    const Case cases[] = {
        {"FillRect", [](TCanvas& c, const TCanvas&) { c.FillRect(TRect(1, 1, 3, 3)); }, 1},
        {"FillRect off the surface",
         [](TCanvas& c, const TCanvas&) { c.FillRect(TRect(W, 0, W + 2, 2)); }, 0},
        {"CopyRect",
         [](TCanvas& c, const TCanvas& o) { c.CopyRect(TRect(0, 0, 2, 2), &o, TRect(0, 0, 2, 2)); },
         1},
        {"CopyRect within itself",
         [](TCanvas& c, const TCanvas&) { c.CopyRect(TRect(1, 0, 3, 2), &c, TRect(0, 0, 2, 2)); },
         1},
        {"CopyRect off the surface",
         [](TCanvas& c, const TCanvas& o) {
             // The source rectangle is valid here; only the target, columns -4 and -3, lies off
             // the surface.
             c.CopyRect(TRect(-4, 0, -2, 2), &o, TRect(0, 0, 2, 2));
         },
         0},
        {"Draw", [](TCanvas& c, const TCanvas&) { c.Draw(2, 2, MakeBitmap(2, 2).get()); }, 1},
        {"LineTo across", [](TCanvas& c, const TCanvas&) { c.LineTo(3, 0); }, 1},
        {"LineTo slanted", [](TCanvas& c, const TCanvas&) { c.LineTo(3, 2); }, 1},
        {"LineTo outside",
         [](TCanvas& c, const TCanvas&) {
             c.MoveTo(-5, -1);
             c.LineTo(-1, -1);
         },
         0},
        {"LineTo slanted outside",
         [](TCanvas& c, const TCanvas&) {
             // Starts above and to the left of the surface and climbs further away, so no point of
             // the slanted line touches it.
             c.MoveTo(-5, -1);
             c.LineTo(-1, -4);
         },
         0},
        {"MoveTo and Pixels",
         [](TCanvas& c, const TCanvas&) {
             c.MoveTo(2, 2);
             // The cast drops the colour on purpose; only the act of reading is tested.
             static_cast<void>(c.Pixels(1, 1));
         },
         0},
    };
    for (const Case& c : cases) {
        auto bitmap = MakeBitmap(W, H);
        auto other = MakeBitmap(W, H, Red);
        int changes = 0;
        // Set after the bitmap is made, as the fill in MakeBitmap would otherwise be counted.
        bitmap->Canvas()->OnChange = [&] { ++changes; };
        // Reading another canvas, as the source of a copy, changes only this one.
        other->Canvas()->OnChange = [&] { changes += 100; };
        c.draw(*bitmap->Canvas(), *other->Canvas());
        EXPECT_EQ(changes, c.changes) << c.name;
    }
}

}  // namespace
