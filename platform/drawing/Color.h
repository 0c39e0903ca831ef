// platform drawing kit: colours of the class library. A TColor is either a plain RGB
// value (0x00BBGGRR, as the class library stores it) or a system colour, which names a
// role of the application's palette and is resolved only when a drawing operation uses
// it, through the system colour source.
#pragma once

#include <cstdint>
#include <functional>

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

// Gives the plain colour that a system colour stands for at this moment. The widget kit
// installs one at start that reads the application's palette; tests of the drawing
// install their own.
using SystemColorSource = std::function<TColor(TColor systemColor)>;

// Installs the source that system colours are read from from now on (an empty one
// removes it: a system colour then cannot be drawn).
void SetSystemColorSource(SystemColorSource source);

// The plain RGB colour of `color`: itself when plain; for a system colour, what the
// installed source gives for it at this moment (asserted to be installed).
TColor ColorToRGB(TColor color);

// The 32-bit pixel value of `color` in the bitmaps' format, 0xFFRRGGBB (system
// colours resolved as by ColorToRGB).
std::uint32_t ColorToPixel(TColor color);

// The plain colour of a pixel value (its alpha byte ignored).
TColor PixelToColor(std::uint32_t pixel);
