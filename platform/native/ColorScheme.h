// platform/native: the desktop's colour scheme, light or dark, where it can be read.
#pragma once

#include <functional>

// Whether the desktop asks for a dark colour scheme. From Qt 6.5 on, Qt's own reading
// (QStyleHints::colorScheme) when it knows one; otherwise, and on Qt 6.4, which cannot
// read it, the settings portal's org.freedesktop.appearance color-scheme (1: prefer
// dark), asked on the session bus (ReadOne, else the older Read) within 250 ms and
// without starting a portal that is not running. False without a session bus.
bool DesktopPrefersDark();

// Calls `changed` with DesktopPrefersDark's new answer each time the desktop's colour
// scheme changes while the program runs: from Qt 6.5 on when Qt's colour-scheme hint
// changes (QStyleHints::colorSchemeChanged), and, where Qt knows no scheme (as on Qt
// 6.4), when the settings portal tells of a new org.freedesktop.appearance color-scheme
// (its SettingChanged signal). A later call replaces the earlier one's `changed`.
void WatchDesktopColourScheme(std::function<void(bool prefersDark)> changed);

// Makes the window decorations that Qt's Wayland platform draws itself (its "bradient"
// one, which takes the application's palette once, when it is made) take the current
// palette: each top-level window with such a decoration is given a new one. Nothing
// for server-side decorations or on X11.
void RenewWindowDecorations();
