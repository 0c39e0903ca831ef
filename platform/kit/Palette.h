// platform: the system colours of the drawing kit, read from the application's palette.
#pragma once

// Makes the drawing kit read every system colour from the application's current
// palette at the moment it is drawn (the active colour group): Window (an edit box's
// background) is the palette's Base, button face its Button, shadow its Dark and
// highlight its Light. The application object calls it at start.
void UsePaletteForSystemColors();

// Follows the desktop's colour scheme (platform/native/ColorScheme.h), at start and each
// time it changes while the program runs: when it asks for dark and Qt's palette is
// still light, the application takes a dark palette of its own, in which the bevels stay
// raised (Light above Button above Dark) and text keeps a contrast of at least 4.5:1
// with the window (10:1); the windows, their menus and the decorations that Qt draws
// itself take it alike, and each form hears of it (TForm's OnSysColorChange). When the
// desktop asks for light again, the application gets back exactly the palette it had
// before. A light scheme, or a dark palette from the desktop's own platform theme, is
// left as it is. The application object calls it at start.
void FollowDesktopColourScheme();
