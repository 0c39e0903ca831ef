// platform drawing kit: TBitmap, an off-screen picture that owns a 32-bit pixel buffer
// (0xFFRRGGBB, rows top-down, no padding) and the canvas that draws on it.
//
// On a screen of a fractional device scale s (1.25, 1.5, 1.75: SetDeviceScale), each
// bitmap also keeps its pixels as the screen shows them, in device pixels: logical
// pixel x spans the device columns [D(x), D(x+1)), D(x) = floor(x*s + 1/2), and rows
// alike. Every canvas operation draws there too, by the same rule in the bitmap's own
// coordinates, and a copy (CopyRect, Draw) copies the source's device pixels as a
// block: the device rectangle of source pixels [x, x+w) at the device column
// D(destination x). A tile therefore shows the same device pixels wherever it is
// drawn, in every frame of a slide, and each device pixel is a colour of the logical
// picture: nothing is ever blended. A bitmap whose device pixels are not kept up to
// date (made before the scale was set, or written through ScanLine) has them made
// again from its logical pixels when they are next asked for. At a whole scale (1, 2)
// there are none: the screen shows each logical pixel as a block of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TCanvas;

// The device scale that the bitmaps keep device pixels for; 1 (or any whole number):
// none. Setting another one leaves every bitmap's device pixels to be made again.
void SetDeviceScale(double scale);
// The scale set; 1 when it is whole.
double DeviceScale();
// D(x) of the rule above, at the scale set.
int DeviceCoordinate(int logical);

class TBitmap {
  public:
    // Created empty: 0×0 pixels.
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Resizing keeps the pixels that lie inside both the old and the new size; the new
    // pixels are white. A negative size counts as 0.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);

    TCanvas* Canvas() { return canvas_.get(); }
    const TCanvas* Canvas() const { return canvas_.get(); }

    // Row y of the buffer, Width() pixels; y must lie in 0..Height()-1.
    std::uint32_t* ScanLine(int y);
    const std::uint32_t* ScanLine(int y) const;

    // The whole buffer, Width()×Height() pixels, Width()×4 bytes per row; for the window
    // layer, which shows it by wrapping it in a QImage.
    const std::uint32_t* Bits() const { return pixels_.data(); }

    // The device pixels at DeviceScale(), DeviceWidth()×DeviceHeight() pixels,
    // DeviceWidth()×4 bytes per row (made now when they are not kept up to date); at a
    // whole scale, the logical pixels themselves.
    const std::uint32_t* DeviceBits() const;
    int DeviceWidth() const { return DeviceCoordinate(width_); }
    int DeviceHeight() const { return DeviceCoordinate(height_); }

  private:
    friend class TCanvas;
    // Row y of the logical pixels, for the canvas, which keeps the device pixels itself.
    std::uint32_t* Row(int y);
    // Whether the device pixels are kept, up to date, at the scale set.
    bool KeepsDevicePixels() const;
    // Makes them from the logical pixels unless they are kept up to date.
    void MakeDevicePixels() const;
    // Row y of the device pixels (kept up to date), for the canvas.
    std::uint32_t* DeviceRow(int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::unique_ptr<TCanvas> canvas_;
    mutable std::vector<std::uint32_t> device_;
    // The scale generation the device pixels were made for; 0: none.
    mutable unsigned deviceGeneration_ = 0;
};
