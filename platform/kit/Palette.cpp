// platform: the drawing kit's system colours from Qt's application palette.
#include "platform/kit/Palette.h"

#include <QGuiApplication>
#include <QPalette>
#include <cassert>

#include "platform/drawing/Color.h"

namespace {

QPalette::ColorRole RoleOf(TColor color) {
    switch (color) {
        case clWindow:
            return QPalette::Base;
        case clBtnFace:
            return QPalette::Button;
        case clBtnShadow:
            return QPalette::Dark;
        case clBtnHighlight:
            return QPalette::Light;
        default:
            break;
    }
    assert(false && "unknown system colour");
    return QPalette::Button;
}

TColor PaletteColor(TColor color) {
    const QColor c = QGuiApplication::palette().color(QPalette::Active, RoleOf(color));
    return RGBColor(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                    static_cast<std::uint8_t>(c.blue()));
}

}  // namespace

void UsePaletteForSystemColors() {
    SetSystemColorSource(PaletteColor);
}
