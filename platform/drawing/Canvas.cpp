// platform drawing kit: the canvas operations, on the bitmap's pixel buffer.
#include "platform/drawing/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "platform/drawing/Bitmap.h"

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
    const std::ptrdiff_t fromStride = from.Width();
    const std::ptrdiff_t toStride = surface_.Width();
    const std::uint32_t* in = from.ScanLine(s.Top) + s.Left;
    std::uint32_t* out = surface_.ScanLine(s.Top + dy) + s.Left + dx;
    if (&from != &surface_) {
        for (int i = 0; i < s.Height(); ++i) {
            std::memcpy(out + i * toStride, in + i * fromStride, bytes);
        }
        Changed();
        return;
    }
    // One surface: rows are copied in the order that keeps an overlapping copy correct
    // (bottom-up when moving down), and memmove does the same within a row.
    for (int k = 0; k < s.Height(); ++k) {
        const int i = dy > 0 ? s.Height() - 1 - k : k;
        std::memmove(out + i * toStride, in + i * fromStride, bytes);
    }
    Changed();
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
    Changed();
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y) {
    const std::uint32_t pixel = ColorToPixel(Pen.Color);
    const TPoint from = penPos_;
    penPos_ = TPoint{x, y};
    if (from == penPos_) {
        return;
    }
    if (from.X == x || from.Y == y) {
        // Horizontal or vertical: the span from the start point up to the end point,
        // the end left out, clipped to the surface.
        const bool across = from.Y == y;
        const int a = across ? from.X : from.Y;
        const int b = across ? x : y;
        const TRect span = across ? TRect(std::min(a, b + 1), y, std::max(a + 1, b), y + 1)
                                  : TRect(x, std::min(a, b + 1), x + 1, std::max(a + 1, b));
        const TRect r = Intersect(span, TRect(0, 0, surface_.Width(), surface_.Height()));
        if (r.IsEmpty()) {
            return;
        }
        for (int py = r.Top; py < r.Bottom; ++py) {
            std::uint32_t* row = surface_.ScanLine(py);
            for (int px = r.Left; px < r.Right; ++px) {
                row[px] = pixel;
            }
        }
        Changed();
        return;
    }
    // Other lines by Bresenham from the start point; the loop stops before the end point.
    int cx = from.X;
    int cy = from.Y;
    const int ax = std::abs(x - cx);
    const int ay = std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    int error = ax - ay;
    bool wrote = false;
    while (cx != x || cy != y) {
        wrote = PutPixel(cx, cy, pixel) || wrote;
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
    if (wrote) {
        Changed();
    }
}

TColor TCanvas::Pixels(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_.Width() || y >= surface_.Height()) {
        return static_cast<TColor>(-1);
    }
    return PixelToColor(surface_.ScanLine(y)[x]);
}

bool TCanvas::PutPixel(int x, int y, std::uint32_t pixel) {
    if (x >= 0 && y >= 0 && x < surface_.Width() && y < surface_.Height()) {
        surface_.ScanLine(y)[x] = pixel;
        return true;
    }
    return false;
}
