// platform: colours of the class library. A TColor is either a plain RGB value
// (0x00BBGGRR, as the class library stores it) or a system colour, which names a role of
// the application's palette and is resolved only when a drawing operation uses it.
#pragma once

#include <cstdint>

enum TColor : std::int32_t {};

// A plain colour from its red, green and blue parts.
constexpr TColor RGBColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<TColor>(red | (green << 8) | (blue << 16));
}

// System colours carry 0xFF in their top byte and the role number below it.
inline constexpr std::uint32_t SystemColorFlag = 0xFF000000u;

inline constexpr TColor clBlack = RGBColor(0, 0, 0);
inline constexpr TColor clWhite = RGBColor(255, 255, 255);
inline constexpr TColor clWindow = static_cast<TColor>(SystemColorFlag | 5u);
inline constexpr TColor clBtnFace = static_cast<TColor>(SystemColorFlag | 15u);
inline constexpr TColor clBtnShadow = static_cast<TColor>(SystemColorFlag | 16u);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(SystemColorFlag | 20u);

// The plain RGB colour of `color`: itself when plain; for a system colour, the colour
// of its role in the application's palette at this moment (the active colour group).
// Window (an edit box's background) is the palette's Base, button face its Button,
// shadow its Dark and highlight its Light.
TColor ColorToRGB(TColor color);

// The 32-bit pixel value of `color` in the bitmaps' format, 0xFFRRGGBB (system
// colours resolved as by ColorToRGB).
std::uint32_t ColorToPixel(TColor color);

// The plain colour of a pixel value (its alpha byte ignored).
TColor PixelToColor(std::uint32_t pixel);
