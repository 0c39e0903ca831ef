// platform: the drawing kit's system colours from Qt's application palette.
#include "platform/kit/Palette.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <cassert>
#include <optional>

#include "platform/drawing/Color.h"
#include "platform/native/ColorScheme.h"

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

// A dark palette after the desktops' dark styles: grey faces, light text, each shade of
// a raised edge lighter than the one below it.
QPalette DarkPalette() {
    const QColor face(0x35, 0x35, 0x35);
    const QColor text(0xEE, 0xEE, 0xEE);
    QPalette p(face);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Light, QColor(0x5E, 0x5E, 0x5E));
    p.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    p.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
    p.setColor(QPalette::Dark, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    p.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::AlternateBase, QColor(0x2D, 0x2D, 0x2D));
    p.setColor(QPalette::ToolTipBase, QColor(0x24, 0x24, 0x24));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::ToolTipText, QPalette::BrightText}) {
        p.setColor(role, text);
    }
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
    p.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::Link, QColor(0x78, 0xAE, 0xED));
    p.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    }
    return p;
}

// The palette the application had before it took the dark one; empty while it has not.
std::optional<QPalette>& LightPalette() {
    static std::optional<QPalette> light;
    return light;
}

// The dark palette for a desktop that prefers dark, unless the palette is dark already;
// back to exactly the palette it had before, once the desktop no longer does.
void TakeScheme(bool dark) {
    std::optional<QPalette>& light = LightPalette();
    if (dark == light.has_value()) {
        return;
    }
    if (dark) {
        const QPalette current = QGuiApplication::palette();
        if (current.color(QPalette::Window).lightness() < 128) {
            return;  // the desktop's own dark palette
        }
        light = current;
        QApplication::setPalette(DarkPalette());
    } else {
        QApplication::setPalette(*light);
        light.reset();
    }
    // The decorations that Qt draws itself read the palette only when they are made.
    RenewWindowDecorations();
}

}  // namespace

void UsePaletteForSystemColors() {
    SetSystemColorSource(PaletteColor);
}

void FollowDesktopColourScheme() {
    TakeScheme(DesktopPrefersDark());
    WatchDesktopColourScheme(TakeScheme);
}
