// platform: how a frame reaches the screen. Frames are paced: each waits, while its
// window is visible, until one frame interval has passed since the previous frame, is
// painted at once, and has reached the display server when the call returns.
#pragma once

#include <chrono>
#include <functional>

class QWidget;

// Tests: while one lives, frames are paced (`on`) or drawn as fast as they come; its end
// gives back the pacing in force before it. Pacing is on unless a test turns it off; the
// program never does.
class ScopedFramePacing {
  public:
    explicit ScopedFramePacing(bool on);
    ~ScopedFramePacing();
    ScopedFramePacing(const ScopedFramePacing&) = delete;
    ScopedFramePacing& operator=(const ScopedFramePacing&) = delete;

  private:
    bool previous_;
};

// The time between two paced frames on a screen refreshing `refreshHz` times a second:
// the refresh interval divided by the whole number n >= 1 that brings it nearest 6 ms
// (60 Hz: 5.56 ms; 144 Hz: 6.94 ms; 240 Hz: 4.17 ms). A rate below 1 Hz, which a screen
// that does not know its rate reports, counts as 60 Hz.
std::chrono::nanoseconds FrameInterval(double refreshHz);

// Lets the frames painted so far reach the display server.
void WaitForWindowSystem();

// Runs `job` once, on the turn of the event loop after `window` first paints, once that
// frame has reached the display server (which Qt would let it do only when the event
// loop next waits): for work that the first frame need not wait for.
void AfterFirstFrame(QWidget* window, std::function<void()> job);

// Marks `widget` as one whose frames PresentFrame shows, before it first paints. On X11,
// Qt waits, before it paints into the shared memory it sends a window's pixels from, until
// the display server has read what it last sent from there: one more round trip, which
// would come at the start of the widget's next frame, after the frame's deadline. It is
// made instead while the frame just shown is awaited anyway (PresentFrame), or, after a
// paint of the widget that was no frame (the window first shown, a menu closing over it),
// on the next turn of the event loop, so that no frame, the first of a slide included,
// waits for it.
void PresentsFrames(QWidget* widget);

// Shows one frame of `widget`: waits for the frame's deadline while the widget is
// visible and pacing is on, repaints the widget, and lets the frame reach the display
// server. It takes no queued input meanwhile.
void PresentFrame(QWidget* widget);
