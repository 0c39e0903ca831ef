// platform drawing kit: the canvas operations, on the bitmap's pixel buffer.
#include "platform/drawing/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "platform/drawing/Bitmap.h"

namespace {

// Copies the rectangle `s` of the pixels at `from` (rows of `fromStride` pixels) to
// (x, y) of the pixels at `to` (toWidth×toHeight), clipped to those. The same pixels
// (`same`), overlapping: as if the source were read first (rows bottom-up when moving down;
// memmove within a row).
void CopyRows(std::uint32_t* to, int toWidth, int toHeight, const std::uint32_t* from,
              int fromStride, TRect s, int x, int y, bool same) {
    const int dx = x - s.Left;
    const int dy = y - s.Top;
    s = Intersect(s, TRect(-dx, -dy, toWidth - dx, toHeight - dy));
    if (s.IsEmpty()) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(s.Width()) * sizeof(std::uint32_t);
    const std::uint32_t* in = from + static_cast<std::ptrdiff_t>(s.Top) * fromStride + s.Left;
    std::uint32_t* out = to + static_cast<std::ptrdiff_t>(s.Top + dy) * toWidth + s.Left + dx;
    if (!same) {
        for (int i = 0; i < s.Height(); ++i) {
            std::memcpy(out + static_cast<std::ptrdiff_t>(i) * toWidth,
                        in + static_cast<std::ptrdiff_t>(i) * fromStride, bytes);
        }
        return;
    }
    for (int k = 0; k < s.Height(); ++k) {
        const int i = dy > 0 ? s.Height() - 1 - k : k;
        std::memmove(out + static_cast<std::ptrdiff_t>(i) * toWidth,
                     in + static_cast<std::ptrdiff_t>(i) * fromStride, bytes);
    }
}

}  // namespace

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
    // The device pixels first, while the source's are still those of its logical ones
    // (the same canvas, overlapping).
    if (surface_.KeepsDevicePixels()) {
        from.MakeDevicePixels();
        const TRect d(DeviceCoordinate(s.Left), DeviceCoordinate(s.Top), DeviceCoordinate(s.Right),
                      DeviceCoordinate(s.Bottom));
        CopyRows(surface_.DeviceRow(0), surface_.DeviceWidth(), surface_.DeviceHeight(),
                 from.DeviceRow(0), from.DeviceWidth(), d, DeviceCoordinate(s.Left + dx),
                 DeviceCoordinate(s.Top + dy), &from == &surface_);
    }
    CopyRows(surface_.Row(0), surface_.Width(), surface_.Height(), from.ScanLine(0), from.Width(),
             s, s.Left + dx, s.Top + dy, &from == &surface_);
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
    Fill(r, ColorToPixel(Brush.Color));
    Changed();
}

void TCanvas::Fill(const TRect& r, std::uint32_t pixel) {
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::uint32_t* row = surface_.Row(y);
        std::fill(row + r.Left, row + r.Right, pixel);
    }
    if (surface_.KeepsDevicePixels()) {
        const int right = DeviceCoordinate(r.Right);
        for (int y = DeviceCoordinate(r.Top); y < DeviceCoordinate(r.Bottom); ++y) {
            std::uint32_t* row = surface_.DeviceRow(y);
            std::fill(row + DeviceCoordinate(r.Left), row + right, pixel);
        }
    }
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
        Fill(r, pixel);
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
    return PixelToColor(surface_.Row(y)[x]);
}

bool TCanvas::PutPixel(int x, int y, std::uint32_t pixel) {
    if (x >= 0 && y >= 0 && x < surface_.Width() && y < surface_.Height()) {
        Fill(TRect(x, y, x + 1, y + 1), pixel);
        return true;
    }
    return false;
}
