// platform/native: what a window tells the window manager beyond Qt's window flags: that
// its frame is fixed (on X11 the Motif hints: no resizing, no maximising unless asked
// for), its icon name, and the frame's extents before the window is first shown, so that
// it can be centred frame included. Elsewhere these do nothing.
#pragma once

#include <QMargins>
#include <QPoint>
#include <functional>
#include <optional>

class QWidget;

struct FrameFunctions {
    bool systemMenu = true;
    bool minimize = true;
    bool maximize = false;
};

// Writes the window's icon text as WM_ICON_NAME too, for window managers and task bars
// that read only that (Qt writes _NET_WM_ICON_NAME). Call once the native window exists.
void SetIconNameHint(QWidget* window);

// Writes the Motif hints of a frame that cannot be resized by the window manager. Call
// after the window has its native window and before it is shown.
void SetFixedFrameHints(QWidget* window, FrameFunctions functions);

// The frame the window manager will put around a window that has never been shown, as
// it answers a request for the frame's extents (up to a fifth of a second); no margins
// when there is no such window manager; nullopt when it did not answer in that time.
std::optional<QMargins> FrameExtentsBeforeMapping(QWidget* window);

// Calls `known` once, with the frame's extents and where the client area lies on the
// screen then, when the window manager next sets them on the window (it may answer a
// request late, or set them when it maps the window); an earlier such wait on the window
// ends. Nothing happens on a platform other than X11.
void WhenFrameExtentsKnown(QWidget* window, std::function<void(QMargins, QPoint)> known);
