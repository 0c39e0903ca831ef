// platform: the canvas operations, on the bitmap's pixel buffer.
#include "platform/Canvas.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "platform/Bitmap.h"

void TCanvas::CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect) {
    assert(source != nullptr);
    assert(dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height());
    const TBitmap& from = source->surface_;
    // Clip in source coordinates against both surfaces, then shift into dest.
    const int dx = dest.Left - sourceRect.Left;
    const int dy = dest.Top - sourceRect.Top;
    TRect s = Intersect(sourceRect, TRect(0, 0, from.Width(), from.Height()));
    s = Intersect(s, TRect(-dx, -dy, surface_.Width() - dx, surface_.Height() - dy));
    if (s.IsEmpty()) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(s.Width()) * sizeof(std::uint32_t);
    // Rows are copied in the order that keeps an overlapping copy on one surface correct;
    // memmove does the same within a row.
    const bool upwards = &from == &surface_ && dy > 0;
    for (int i = 0; i < s.Height(); ++i) {
        const int y = upwards ? s.Bottom - 1 - i : s.Top + i;
        std::memmove(surface_.ScanLine(y + dy) + s.Left + dx, from.ScanLine(y) + s.Left, bytes);
    }
}

void TCanvas::Draw(int x, int y, const TBitmap* graphic) {
    assert(graphic != nullptr);
    const int w = graphic->Width();
    const int h = graphic->Height();
    CopyRect(TRect(x, y, x + w, y + h), graphic->Canvas(), TRect(0, 0, w, h));
}

void TCanvas::FillRect(const TRect& rect) {
    const TRect r = Intersect(rect, TRect(0, 0, surface_.Width(), surface_.Height()));
    if (r.IsEmpty()) {
        return;
    }
    const std::uint32_t pixel = ColorToPixel(Brush.Color);
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::uint32_t* row = surface_.ScanLine(y);
        for (int x = r.Left; x < r.Right; ++x) {
            row[x] = pixel;
        }
    }
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y) {
    const std::uint32_t pixel = ColorToPixel(Pen.Color);
    // Bresenham from the current position; the loop stops before the end point. For a
    // horizontal or vertical line this is exactly the pixels from start up to the end.
    int cx = penPos_.X;
    int cy = penPos_.Y;
    const int ax = std::abs(x - cx);
    const int ay = std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    int error = ax - ay;
    while (cx != x || cy != y) {
        PutPixel(cx, cy, pixel);
        const int twice = 2 * error;
        if (twice > -ay) {
            error -= ay;
            cx += sx;
        }
        if (twice < ax) {
            error += ax;
            cy += sy;
        }
    }
    penPos_ = TPoint{x, y};
}

TColor TCanvas::Pixels(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_.Width() || y >= surface_.Height()) {
        return static_cast<TColor>(-1);
    }
    return PixelToColor(surface_.ScanLine(y)[x]);
}

void TCanvas::PutPixel(int x, int y, std::uint32_t pixel) {
    if (x >= 0 && y >= 0 && x < surface_.Width() && y < surface_.Height()) {
        surface_.ScanLine(y)[x] = pixel;
    }
}
