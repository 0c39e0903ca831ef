// platform drawing kit: the bitmap's pixel buffer.
#include "platform/drawing/Bitmap.h"

#include <algorithm>
#include <cassert>

#include "platform/drawing/Canvas.h"

namespace {
constexpr std::uint32_t NewPixel = 0xFFFFFFFFu;  // white
}

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(*this)) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width) {
    SetSize(width, height_);
}

void TBitmap::SetHeight(int height) {
    SetSize(width_, height);
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) {
        return;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, NewPixel);
    const int keepWidth = std::min(width, width_);
    const int keepHeight = std::min(height, height_);
    for (int y = 0; y < keepHeight; ++y) {
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepWidth,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

std::uint32_t* TBitmap::ScanLine(int y) {
    assert(y >= 0 && y < height_);
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
}

const std::uint32_t* TBitmap::ScanLine(int y) const {
    assert(y >= 0 && y < height_);
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
}
