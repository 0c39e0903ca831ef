// platform: frame pacing; the frame's way to the display server is
// platform/native/FrameDelivery.h's.
#include "platform/kit/FramePacing.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include <sys/prctl.h>

#include "platform/native/FrameDelivery.h"

namespace {

bool pacing = true;
// The deadline of the last paced frame. One for the whole program: frames of the play
// area and of the sample view follow each other at the same pace, whichever control
// shows them.
std::chrono::steady_clock::time_point lastFrame;

class FirstFrameWatch : public QObject {
  public:
    FirstFrameWatch(QWidget* window, std::function<void()> job)
        : QObject(window), job_(std::move(job)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), [job = std::move(job_)] {
                WaitForWindowSystem();
                job();
            });
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> job_;
};
}  // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> job) {
    new FirstFrameWatch(window, std::move(job));
}

ScopedFramePacing::ScopedFramePacing(bool on) : previous_(std::exchange(pacing, on)) {}

ScopedFramePacing::~ScopedFramePacing() {
    pacing = previous_;
}

std::chrono::nanoseconds FrameInterval(double refreshHz) {
    const double refresh = 1.0 / (refreshHz >= 1.0 ? refreshHz : 60.0);
    constexpr double target = 0.006;
    int n = 1;
    while (std::abs(refresh / (n + 1) - target) < std::abs(refresh / n - target)) {
        ++n;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(refresh / n));
}

namespace {

using std::chrono::microseconds;

// How much earlier than a deadline the pacing sleep ends: what it has overrun by lately,
// plus a little. A wake-up takes longer the busier the machine (a few tens of
// microseconds on an idle one, up to a millisecond and more on a loaded one), so the margin
// rises at once to a sleep's overrun and falls back over a few frames when sleeps keep
// time. It stops at half a millisecond, which bounds what a frame spends waiting actively.
microseconds wakeMargin{100};
constexpr microseconds kLeastMargin{50};
constexpr microseconds kMostMargin{500};
constexpr microseconds kMarginHeadroom{50};

// Sleeps until just before `deadline`, then waits the rest actively, reading the clock,
// so that the frame starts within microseconds of it. The active part is spent only
// between the frames of an animation: the first frame after a pause is late anyway and
// waits for nothing.
void WaitUntil(std::chrono::steady_clock::time_point deadline) {
    using std::chrono::steady_clock;
    const auto wakeAt = deadline - wakeMargin;
    if (wakeAt > steady_clock::now()) {
        std::this_thread::sleep_until(wakeAt);
        const auto overrun = std::chrono::duration_cast<microseconds>(steady_clock::now() - wakeAt);
        const microseconds wanted = overrun + kMarginHeadroom;
        wakeMargin = wanted > wakeMargin ? wanted : wakeMargin - (wakeMargin - wanted) / 4;
        wakeMargin = std::clamp(wakeMargin, kLeastMargin, kMostMargin);
    }
    while (steady_clock::now() < deadline) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();  // tells the core it spins: less power, and its twin runs on
#endif
    }
}

}  // namespace

void ShowFrame(QWidget* widget) {
    if (pacing && widget->isVisible() && !widget->window()->isMinimized()) {
        // Each frame has its deadline one interval after the previous one's, on the
        // monotonic clock, so a slide keeps its length however long a frame takes to
        // draw. A frame that comes later than its deadline (the first of a slide, after
        // the player's pause) is shown at once and the deadlines start from it.
        QScreen* screen = widget->screen();
        const auto interval = FrameInterval(screen != nullptr ? screen->refreshRate() : 0.0);
        const auto now = std::chrono::steady_clock::now();
        const auto deadline = lastFrame + interval;
        // The kernel may wake a sleeper up to its timer slack late, 50 µs by default;
        // a frame's deadline is kept to the microsecond.
        static const bool precise = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
        static_cast<void>(precise);
        if (deadline > now) {
            WaitUntil(deadline);
            lastFrame = deadline;
        } else {
            lastFrame = now;
        }
    }
    PaintingFrame(widget);
    widget->repaint();
    PaintingFrame(nullptr);
    if (widget->isVisible()) {
        AwaitFrame(widget);
    }
}
