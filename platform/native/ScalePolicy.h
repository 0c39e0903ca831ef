// platform/native: the scale a window is drawn at where the compositor offers a
// fractional one.
#pragma once

// On Qt's Wayland platform from Qt 6.5 on, which asks a compositor that offers it for
// the surface's fractional scale (wp_fractional_scale_v1) only under the PassThrough
// rounding policy: switches to that policy, so that a window at 125, 150 or 175 % is
// drawn at exactly that device scale, and the compositor shows its buffer as it is
// instead of resampling a 1× or 2× one. Call it once the application object exists
// (the X11 screens' scales are rounded by then). Qt 6.4 knows no fractional scale: its
// windows stay at the compositor's whole buffer scale. A rounding policy of the user's
// own (QT_SCALE_FACTOR_ROUNDING_POLICY) is left as it is.
void FollowFractionalScale();
