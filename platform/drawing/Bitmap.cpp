// platform drawing kit: the bitmap's pixel buffer.
#include "platform/drawing/Bitmap.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/drawing/Canvas.h"

namespace {
// Keeps a bitmap's logical pixels and, at a fractional device scale, a second copy in device
// pixels. The scale and its generation counter are shared by all bitmaps; each bitmap remembers
// the generation its copy was made for. Resizing or writable access through ScanLine resets that
// to 0, and the copy is rebuilt when device pixels are next needed.
constexpr std::uint32_t NewPixel = 0xFFFFFFFFu;  // white

struct DeviceState {
    double scale = 1;
    // Counts the fractional scales set; a bitmap's device pixels made at another count
    // are out of date.
    unsigned generation = 0;
};

DeviceState& Device() {
    static DeviceState state;
    return state;
}

bool Fractional() {
    return Device().scale != 1;
}
}  // namespace

void SetDeviceScale(double scale) {
    // Written as a negated comparison so that NaN also ends up as 1, along with zero, negative and
    // whole scales.
    if (!(scale > 0) || scale == std::floor(scale)) {
        scale = 1;
    }
    if (scale == Device().scale) {
        return;
    }
    Device().scale = scale;
    // The first fractional scale gets generation 1, so 0 can mean out of date. Going from 1.5 to 1
    // and back to 1.5 counts again, so copies made earlier are rebuilt.
    if (scale != 1) {
        ++Device().generation;
    }
}

double DeviceScale() {
    return Device().scale;
}

int DeviceCoordinate(int logical) {
    if (!Fractional()) {
        return logical;
    }
    // At scale 1.5, coordinates 0, 1, 2, 3 become 0, 2, 3, 5, so the pixels are 2, 1 and 2 device
    // pixels wide, without gaps or overlaps.
    return static_cast<int>(std::floor(logical * Device().scale + 0.5));
}

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(*this)) {}

// Defined here, where TCanvas is a complete type, as the unique_ptr needs to delete it.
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
        // Rows start at multiples of the old width in one buffer and of the new width in the
        // other, so width_ must keep its old value until the copying is done.
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepWidth,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    // A bitmap made or resized at a fractional scale keeps its device pixels from now on.
    deviceGeneration_ = 0;
    if (Fractional()) {
        MakeDevicePixels();
    } else {
        device_ = {};
    }
}

std::uint32_t* TBitmap::ScanLine(int y) {
    // What is written there is not in the device pixels.
    deviceGeneration_ = 0;
    return Row(y);
}

// Unlike ScanLine, leaves the device pixels marked as they are; the caller has to keep them in
// step.
std::uint32_t* TBitmap::Row(int y) {
    assert(y >= 0 && y < height_);
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
}

const std::uint32_t* TBitmap::ScanLine(int y) const {
    assert(y >= 0 && y < height_);
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
}

bool TBitmap::KeepsDevicePixels() const {
    return Fractional() && deviceGeneration_ == Device().generation;
}

void TBitmap::MakeDevicePixels() const {
    if (!Fractional() || KeepsDevicePixels()) {
        return;
    }
    const int deviceWidth = DeviceWidth();
    const int deviceHeight = DeviceHeight();
    device_.assign(static_cast<std::size_t>(deviceWidth) * deviceHeight, NewPixel);
    // Each logical pixel becomes the block of device pixels it spans.
    std::vector<int> columnOf(static_cast<std::size_t>(deviceWidth));
    for (int x = 0; x < width_; ++x) {
        // Inverts DeviceCoordinate: at 1.5 and width 3, columnOf becomes 0, 0, 1, 2, 2.
        for (int c = DeviceCoordinate(x); c < DeviceCoordinate(x + 1); ++c) {
            columnOf[static_cast<std::size_t>(c)] = x;
        }
    }
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* in = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
        for (int r = DeviceCoordinate(y); r < DeviceCoordinate(y + 1); ++r) {
            std::uint32_t* out = device_.data() + static_cast<std::ptrdiff_t>(r) * deviceWidth;
            for (int c = 0; c < deviceWidth; ++c) {
                out[c] = in[columnOf[static_cast<std::size_t>(c)]];
            }
        }
    }
    // Set only once the copy is complete, as this is what makes KeepsDevicePixels true.
    deviceGeneration_ = Device().generation;
}

std::uint32_t* TBitmap::DeviceRow(int y) const {
    assert(KeepsDevicePixels() && y >= 0 && y < DeviceHeight());
    return device_.data() + static_cast<std::ptrdiff_t>(y) * DeviceWidth();
}

const std::uint32_t* TBitmap::DeviceBits() const {
    if (!Fractional()) {
        return pixels_.data();
    }
    MakeDevicePixels();
    return device_.data();
}
