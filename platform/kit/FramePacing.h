// platform: how a frame reaches the screen. Frames are paced: each waits, while its
// window is visible, until one frame interval has passed since the previous frame, is
// painted at once, and has reached the display server when the call returns (the way
// there is platform/native/FrameDelivery.h's).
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

// Runs `job` once, on the turn of the event loop after `window` first paints, once that
// frame has reached the display server (which Qt would let it do only when the event
// loop next waits): for work that the first frame need not wait for.
void AfterFirstFrame(QWidget* window, std::function<void()> job);

// Shows one frame of `widget`: waits for the frame's deadline while the widget is
// visible and pacing is on, repaints the widget, and lets the frame reach the display
// server. It takes no queued input meanwhile. A widget whose frames are shown this way is
// marked as such before it first paints (WatchFramePaints, platform/native/FrameDelivery.h).
void ShowFrame(QWidget* widget);
