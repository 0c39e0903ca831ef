// End-to-end harness: the frames drawn into a rectangle of an X window, as the X server
// sees them (through the DAMAGE extension), timed from an input the watch makes itself.
#pragma once

#include <QImage>
#include <QRect>
#include <chrono>
#include <functional>
#include <vector>

#include "tests/testkit/XDisplay.h"

namespace e2e {

struct Frame {
    std::chrono::microseconds at{0};  // from the input until the server reported it
    bool changed = false;             // its pixels differ from the frame's before
    QRect rect;                       // the rectangle the server reported drawn, in the window
};

struct FrameOptions {
    int frames = 0;                          // stop after this many; 0: no count
    std::chrono::milliseconds quiet{500};    // stop once none came for this long
    std::chrono::milliseconds limit{10000};  // stop after this long in any case
    bool pixels = true;                      // read the rectangle after each frame
    // Read the connection without sleeping between frames, so that the time a frame is
    // taken to have come is not the watch's own late wake-up on a busy machine. It keeps
    // a core busy while it records: for benchmarks, not for tests beside others.
    bool spin = false;
};

struct FrameRecord {
    std::vector<Frame> frames;
    // The rectangle's pixels after each frame that changed them, in order.
    std::vector<QImage> pictures;
    int Changed() const { return static_cast<int>(pictures.size()); }
};

class FrameWatch {
  public:
    // Watches the rectangle of the window (in its pixels) on the display's connection.
    FrameWatch(XDisplay& x, WindowId window, QRect area);
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    // Drops what was reported so far, makes the input (presses, keys on the same
    // display), and records the frames that follow.
    FrameRecord Record(const std::function<void()>& input, const FrameOptions& options = {});

  private:
    void Drain();

    XDisplay& x_;
    WindowId window_;
    QRect area_;
    unsigned long damage_ = 0;
    int damageEvent_ = 0;
};

// ---------------------------------------------------------------------------------
// Statistics over samples (milliseconds, counts ...).

// The middle value; the mean of the two middle ones for an even count. 0 for none.
double Median(std::vector<double> values);
// The p-th percentile (0..100) by the nearest rank below: the value at index
// floor((n - 1) * p / 100) of the sorted samples. 0 for none.
double Percentile(std::vector<double> values, double p);
double Min(const std::vector<double>& values);
double Max(const std::vector<double>& values);

// The gaps between consecutive frames, in milliseconds.
std::vector<double> Intervals(const std::vector<Frame>& frames);

}  // namespace e2e
