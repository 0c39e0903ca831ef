// platform/native: the desktop's colour scheme, light or dark, where it can be read.
#pragma once

// Whether the desktop asks for a dark colour scheme. From Qt 6.5 on, Qt's own reading
// (QStyleHints::colorScheme) when it knows one; otherwise, and on Qt 6.4, which cannot
// read it, the settings portal's org.freedesktop.appearance color-scheme (1: prefer
// dark), asked on the session bus (ReadOne, else the older Read) within 250 ms and
// without starting a portal that is not running. False without a session bus.
bool DesktopPrefersDark();
