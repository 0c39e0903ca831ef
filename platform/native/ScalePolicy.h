// platform/native: the rounding of the scale a window is drawn at, chosen for the window
// system that Qt is about to open.
#pragma once

#include <string_view>

// Sets Qt's scale-factor rounding policy; call it before the application object exists
// (Qt takes it only then). `platformOption` is the value of a -platform option, empty
// without one.
//
// On X11 a fractional scale from the desktop (Xft.dpi 144: 150 %) rounds to a whole one
// (Round). On Qt's Wayland platform from Qt 6.5 on, which asks a compositor that offers
// it for the surface's fractional scale (wp_fractional_scale_v1) only under the
// PassThrough policy, that policy is chosen: a window at 125, 150 or 175 % is then drawn
// at exactly that device scale, and the compositor shows its buffer as it is instead of
// resampling a 1x or 2x one. Qt 6.4 knows no fractional scale: its windows stay at the
// compositor's whole buffer scale, and Round is kept. Wayland is the platform Qt tries
// first: the -platform option, else QT_QPA_PLATFORM, else a Wayland session
// (XDG_SESSION_TYPE); a list ("wayland;xcb") counts as Wayland while WAYLAND_DISPLAY
// names a compositor. Where the desktop gives the screens' factors (QT_SCREEN_SCALE_FACTORS,
// as Plasma and MATE do on X11 beside Xft.dpi), PassThrough too: each factor applies as it
// is on every Qt release, with the text at the size the Xft.dpi resource asks for. A
// QT_SCALE_FACTOR_ROUNDING_POLICY of the user's own overrides any of these, as Qt lets it.
void ChooseScalePolicy(std::string_view platformOption);
