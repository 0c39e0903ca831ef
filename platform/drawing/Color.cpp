// platform drawing kit: colour conversions; system colours come from the installed source.
#include "platform/drawing/Color.h"

#include <cassert>
#include <utility>

namespace {
SystemColorSource& Source() {
    // Built on first use, so a source can be installed even during another file's static
    // initialisation.
    static SystemColorSource source;
    return source;
}
}  // namespace

void SetSystemColorSource(SystemColorSource source) {
    Source() = std::move(source);
}

TColor ColorToRGB(TColor color) {
    // All eight top bits must be set: 0x01000005 passes as plain, while the -1 that Pixels returns
    // outside the surface counts as a system colour.
    if ((static_cast<std::uint32_t>(color) & SystemColorFlag) != SystemColorFlag) {
        return color;
    }
    assert(Source() && "no system colour source is installed");
    return Source()(color);
}

std::uint32_t ColorToPixel(TColor color) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    const std::uint32_t red = rgb & 0xFFu;
    const std::uint32_t green = (rgb >> 8) & 0xFFu;
    const std::uint32_t blue = (rgb >> 16) & 0xFFu;
    // Red and blue trade places: 0x00332211 becomes 0xFF112233.
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

TColor PixelToColor(std::uint32_t pixel) {
    // Each narrowing cast keeps only the low eight bits, which drops alpha.
    return RGBColor(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                    static_cast<std::uint8_t>(pixel));
}
