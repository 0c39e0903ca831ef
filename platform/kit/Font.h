// platform/kit: a font of the class library, as forms, controls and designs give it.
// Public headers of the class library name no Qt type but by forward declaration.
#pragma once

#include <functional>
#include <string>

#include "platform/design/DesignValue.h"
#include "platform/drawing/Color.h"
#include "platform/kit/Set.h"

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using enum TFontStyle;
using TFontStyles = TSet<TFontStyle>;

enum TFontCharset : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128 };

// A font: face name, size (Height in pixels, negative for the character height
// without leading, or Size in points at 96 pixels per inch), style, character set and
// colour. The colour is kept but not drawn with: text follows the palette's text colour.
class TFont {
  public:
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    void Assign(const TFont& other);

    // Reads one "Font.X" property of a design; false for an unknown name.
    bool SetProperty(const std::string& name, const DesignValue& value);

    std::function<void()> OnChange;

  private:
    void Changed();
    std::string name_ = "Arial";
    int height_ = -12;
    TFontStyles style_;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TColor color_ = clBlack;
};
