// platform drawing kit: TCanvas, the drawing surface of a bitmap. This is the whole
// drawing interface that the game's graphics use; every operation works in whole pixels on
// the bitmap's 32-bit buffer and is clipped to the surface: no operation ever writes a
// pixel outside 0 <= x < Width, 0 <= y < Height, whatever coordinates it is given.
//
//   Pen.Color, Brush.Color  the colours of lines and of fills. Start values: Pen clBlack,
//                           Brush clWhite. A system colour (clBtnShadow ...) is read from
//                           the system colour source when an operation draws with it,
//                           not when it is assigned.
//   CopyRect(dest, source, sourceRect)
//                           plain source copy of sourceRect of the source canvas into
//                           dest of this one. Both rectangles must have the same size
//                           (asserted; the game never stretches). Only pixels whose source
//                           and destination both lie inside their surfaces are written;
//                           the others of dest keep their value. Source and destination
//                           may be the same canvas, overlapping: the result is as if the
//                           source were read first.
//   Draw(x, y, graphic)     the whole graphic at its own size with its top-left pixel at
//                           (x, y), opaque: CopyRect((x, y, x+w, y+h), graphic, (0, 0, w, h)).
//   FillRect(rect)          every pixel of rect (right and bottom exclusive) := Brush.Color.
//   MoveTo(x, y)            the current position := (x, y); draws nothing.
//   LineTo(x, y)            a one-pixel line in Pen.Color from the current position up to
//                           but not including (x, y): the start point is drawn, the end
//                           point is not (a line to the current position draws nothing).
//                           Horizontal and vertical lines cover exactly the pixels between;
//                           other lines are stepped by Bresenham's rule. Then the current
//                           position := (x, y).
//   PenPos()                the current position; (0, 0) when the canvas is made.
//   Pixels(x, y)            the colour of a pixel, as a plain RGB TColor; a point outside
//                           the surface reads as -1 (the class library's "invalid colour").
//   Where the bitmap keeps device pixels for a fractional screen scale, every operation
//   draws them too (the rule is in platform/drawing/Bitmap.h).
//   OnChange                called after each operation that wrote pixels (CopyRect, Draw,
//                           FillRect, LineTo), not after one clipped to nothing or a read:
//                           how a control learns that what it shows has changed.
#pragma once

#include <functional>

#include "platform/drawing/Color.h"
#include "platform/drawing/Geometry.h"

class TBitmap;

struct TPen {
    TColor Color = clBlack;
};

struct TBrush {
    TColor Color = clWhite;
};

class TCanvas {
  public:
    // A canvas lives inside its bitmap; TBitmap makes it.
    explicit TCanvas(TBitmap& surface) : surface_(surface) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    std::function<void()> OnChange;

    void CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect);
    void Draw(int x, int y, const TBitmap* graphic);
    void FillRect(const TRect& rect);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }
    TColor Pixels(int x, int y) const;

  private:
    // Writes the pixel if it lies on the surface; says whether it did.
    bool PutPixel(int x, int y, std::uint32_t pixel);
    // Sets every pixel of r (on the surface), and its device pixels where the bitmap
    // keeps them (platform/drawing/Bitmap.h).
    void Fill(const TRect& r, std::uint32_t pixel);
    void Changed() const {
        if (OnChange) {
            OnChange();
        }
    }

    TBitmap& surface_;
    TPoint penPos_;
};
