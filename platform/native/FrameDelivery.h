// platform/native: a frame's way to the display server. The frame pacing of the class
// library (platform/kit/FramePacing.h) decides when a frame is painted; these let what was painted
// reach the display server at once, whole, and keep the window system's own waits out of
// the next frame's way.
#pragma once

class QWidget;

// Lets the frames painted so far reach the display server. On X11 it returns once the
// server has carried out every request made so far, the frames' images among them; on
// Wayland it hands the frames' buffers to the compositor, which Qt would otherwise do only
// on returning to the event loop. Neither takes an event from the queue (unlike a sync of
// the whole application), so input made during an animation waits for the handler to end.
// Other window systems (the offscreen one of the tests) have nothing to wait for.
void WaitForWindowSystem();

// Marks `widget` as one whose frames are shown one at a time (ShowFrame,
// platform/kit/FramePacing.h), before it first paints. On X11, Qt waits, before it paints into the
// shared memory it sends a window's pixels from, until the display server has read what it last
// sent from there: one more round trip, which would come at the start of the widget's next frame,
// after the frame's deadline. It is made instead while the frame just shown is awaited
// anyway (AwaitFrame), or, after a paint of the widget that was no frame (the window first
// shown, a menu closing over it), on the next turn of the event loop, so that no frame, the
// first of a slide included, waits for it.
void WatchFramePaints(QWidget* widget);

// Names the widget whose frame is being painted now (nullptr once it is painted): its
// paint is a frame, which AwaitFrame lets reach the display server.
void PaintingFrame(const QWidget* widget);

// Lets the frame just painted of the visible `widget` reach the display server, and has
// it reached there when this returns (WaitForWindowSystem), together with the wait that
// WatchFramePaints keeps out of the next frame.
void AwaitFrame(QWidget* widget);

// Has the top-level `window` repainted whole each time the window system activates or
// deactivates it, where Qt would otherwise leave the window's answer to that change
// unsent (Qt 6.4 on Wayland). There the compositor's configure for the change is
// acknowledged and answered by a flush of the decoration alone, into the buffer last
// committed; while the compositor still holds that buffer, Qt drops the flush, and the
// acknowledgement reaches the compositor with no commit until something else repaints.
// A shell that places a new window when it commits its answer (mutter) then shows it
// unplaced in the corner of the screen, as inactive, until the pointer comes over it. A
// paint takes a free buffer and commits it. Elsewhere it does nothing.
void RepaintOnActivation(QWidget* window);

// Has every device pixel that Qt paints into the top-level `window` reported to the
// Wayland compositor as changed. Under a decoration that Qt draws itself, at a fractional
// scale, Qt paints the window's content at the decoration's margins rounded to whole
// device pixels, but reports what it painted at the margins unrounded: where the two lie
// half a device pixel apart, the last device row (or column) of each painted rectangle
// falls outside the region reported, and a compositor that takes from a buffer only the
// pixels reported (mutter) goes on showing what was there before, a line along the lower
// edge of a slid tile. The rectangles painted are reported once more, rounded as Qt
// rounds them. Elsewhere (X11, a compositor's own decorations, a whole scale, margins
// that are whole device pixels) it does nothing.
void ReportPaintedPixels(QWidget* window);
