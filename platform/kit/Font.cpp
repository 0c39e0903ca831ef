// platform/kit: fonts, as designs give them, and the Qt font each stands for.
#include "platform/kit/Font.h"

#include <QFont>
#include <algorithm>
#include <cmath>

#include "platform/kit/QtBridge.h"

void TFont::SetName(const std::string& name) {
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    height_ = height;
    Changed();
}

// Sizes in points are held as pixel heights at the design resolution of 96 pixels per
// inch; Qt scales device-independent pixels on denser screens.
int TFont::Size() const {
    int pixels = height_ < 0 ? -height_ : height_;
    return (pixels * 72 + 48) / 96;
}

void TFont::SetSize(int points) {
    height_ = -((points * 96 + 36) / 72);
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    style_ = style;
    Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    charset_ = charset;
    Changed();
}

void TFont::SetColor(TColor color) {
    color_ = color;
    Changed();
}

void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    style_ = other.style_;
    charset_ = other.charset_;
    color_ = other.color_;
    Changed();
}

void TFont::Changed() {
    if (OnChange) {
        OnChange();
    }
}

// A design's font is at most a few screens high: larger values are damage, and would
// overflow where the height changes sign or unit.
namespace {
constexpr int MaxFontPixels = 4096;
constexpr int MaxFontPoints = MaxFontPixels * 72 / 96;
}  // namespace

bool TFont::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Name") {
        SetName(value.AsString());
    } else if (name == "Height") {
        SetHeight(value.AsInt(-MaxFontPixels, MaxFontPixels));
    } else if (name == "Size") {
        SetSize(value.AsInt(-MaxFontPoints, MaxFontPoints));
    } else if (name == "Charset") {
        SetCharset(value.AsEnum<TFontCharset>({{"ANSI_CHARSET", ANSI_CHARSET},
                                               {"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                               {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET}}));
    } else if (name == "Color") {
        // Kept, and never applied: text takes the palette's text colour, as the face
        // colour comes from the palette, so that it stays readable on a dark colour
        // scheme, where the face turns dark too. With the default palette the two are
        // the same.
        SetColor(value.AsEnum<TColor>({{"clBlack", clBlack}, {"clWhite", clWhite}}));
    } else if (name == "Style") {
        SetStyle(value.AsSetOf<TFontStyles>({{"fsBold", fsBold},
                                             {"fsItalic", fsItalic},
                                             {"fsUnderline", fsUnderline},
                                             {"fsStrikeOut", fsStrikeOut}}));
    } else {
        return false;
    }
    return true;
}

QFont ToQFont(const TFont& font) {
    QFont f(ToQString(font.Name()));
    // A negative height is the character height without internal leading, which is
    // what Qt's pixel size means; a positive one includes the leading, about a fifth.
    int pixels = font.Height() < 0 ? -font.Height() : font.Height() * 4 / 5;
    f.setPixelSize(std::max(1, pixels));
    f.setBold(font.Style().Contains(fsBold));
    f.setItalic(font.Style().Contains(fsItalic));
    f.setUnderline(font.Style().Contains(fsUnderline));
    f.setStrikeOut(font.Style().Contains(fsStrikeOut));
    return f;
}
