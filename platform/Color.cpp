// platform: colour conversions; system colours come from Qt's application palette.
#include "platform/Color.h"

#include <QGuiApplication>
#include <QPalette>

#include <cassert>

namespace {

// Takes the index left once the system flag is masked off; ColorToRGB calls it only for colours
// that carry the flag.
QPalette::ColorRole RoleOf(TColor color) {
    switch (static_cast<std::uint32_t>(color) & ~SystemColorFlag) {
        case 5u:
            return QPalette::Base;
        case 15u:
            return QPalette::Button;
        case 16u:
            return QPalette::Dark;
        case 20u:
            return QPalette::Light;
    }
    assert(false && "unknown system colour");
    // Reached only where asserts are compiled out: an unlisted index then gets the button face
    // colour.
    return QPalette::Button;
}

}  // namespace

TColor ColorToRGB(TColor color) {
    if ((static_cast<std::uint32_t>(color) & SystemColorFlag) != SystemColorFlag) {
        return color;
    }
    // The palette is read afresh on each call, so a changed desktop colour shows at the next
    // conversion.
    const QColor c = QGuiApplication::palette().color(QPalette::Active, RoleOf(color));
    return RGBColor(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                    static_cast<std::uint8_t>(c.blue()));
}

// Swaps red and blue: TColor keeps red in the low byte, a pixel in bits 16 to 23, so 0x000000FF
// becomes 0xFFFF0000, alpha always opaque.
std::uint32_t ColorToPixel(TColor color) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    const std::uint32_t red = rgb & 0xFFu;
    const std::uint32_t green = (rgb >> 8) & 0xFFu;
    const std::uint32_t blue = (rgb >> 16) & 0xFFu;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

// The casts keep the low eight bits of each shift, and alpha is dropped.
TColor PixelToColor(std::uint32_t pixel) {
    return RGBColor(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                    static_cast<std::uint8_t>(pixel));
}
