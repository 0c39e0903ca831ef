// platform drawing kit: TBitmap, an off-screen picture that owns a 32-bit pixel buffer
// (0xFFRRGGBB, rows top-down, no padding) and the canvas that draws on it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TCanvas;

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

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::unique_ptr<TCanvas> canvas_;
};
