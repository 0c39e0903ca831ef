// platform: frame pacing; the frame's way to the display server is
// platform/native/FrameDelivery.h's.
#include "platform/Present.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <thread>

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

void SetFramePacing(bool on) {
    pacing = on;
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
            std::this_thread::sleep_until(deadline);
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
