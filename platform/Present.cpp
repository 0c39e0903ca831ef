// platform: frame pacing, and the wait for a frame to reach the display server.
#include "platform/Present.h"

#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>
#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

#include <sys/prctl.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

namespace {

bool pacing = true;
// The deadline of the last paced frame. One for the whole program: frames of the play
// area and of the sample view follow each other at the same pace, whichever control
// shows them.
std::chrono::steady_clock::time_point lastFrame;

// The display connection on X11; null on other window systems.
xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

// On X11 it returns once the server has carried out every request made so far, the
// frame's image among them; on Wayland it hands the frame's buffer to the compositor,
// which Qt would otherwise do only on returning to the event loop. Neither takes an
// event from the queue (unlike a sync of the whole application), so input made during
// an animation waits for the handler to end. Other window systems (the offscreen one of
// the tests) have nothing to wait for.
void WaitForWindowSystem() {
    if (xcb_connection_t* connection = X11Connection()) {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return;
    }
    if (QGuiApplication::platformName().startsWith("wayland")) {
        // Qt 6.4 offers the Wayland connection through the platform's native interface.
        void* display =
            QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display");
        if (display != nullptr) {
            wl_display_flush(static_cast<wl_display*>(display));
        }
    }
}

namespace {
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

namespace {

// The widget whose frame PresentFrame is painting, if any.
const QWidget* presenting = nullptr;

// Keeps the region of a presented widget's window that its paints have sent to the display
// server, until Qt has been let wait for the server to read it.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* widget) : QObject(widget), widget_(widget) {
        widget->installEventFilter(this);
    }

    // The watch of a widget, if it has one. (A class without a meta-object of its own
    // cannot be looked for by findChild.)
    static PaintWatch* Of(const QWidget* widget) {
        for (QObject* child : widget->children()) {
            if (auto* watch = dynamic_cast<PaintWatch*>(child)) {
                return watch;
            }
        }
        return nullptr;
    }

    // Waits until the display server has carried out every request made so far, and lets
    // Qt's backing store wait for the painted region at the same time. Its X11 backing
    // store waits, at the start of a paint, only when what it sent from its shared memory
    // since it last waited meets the region to be painted; a paint begun and ended on the
    // region just painted, drawing nothing, has it wait and forget what it sent, and takes
    // one round trip with our own request. Not for a translucent window, whose backing
    // store clears the region when a paint begins.
    void Settle() {
        xcb_connection_t* connection = X11Connection();
        if (connection == nullptr) {
            WaitForWindowSystem();
            return;
        }
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(connection);
        QBackingStore* store = widget_->backingStore();
        const QWindow* window = widget_->window()->windowHandle();
        if (store != nullptr && window != nullptr && !window->format().hasAlpha() &&
            widget_->isVisible() && !painted_.isEmpty()) {
            store->beginPaint(painted_);
            store->endPaint();
        }
        painted_ = QRegion();
        std::free(xcb_get_input_focus_reply(connection, cookie, nullptr));
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || X11Connection() == nullptr) {
            return false;
        }
        const QPoint origin = widget_->mapTo(widget_->window(), QPoint(0, 0));
        painted_ += static_cast<QPaintEvent*>(event)->region().translated(origin);
        // A frame is settled by PresentFrame itself; another paint on the next turn of the
        // event loop, once it has been sent.
        if (presenting != widget_ && !scheduled_) {
            scheduled_ = true;
            QTimer::singleShot(0, this, [this] {
                scheduled_ = false;
                if (!painted_.isEmpty()) {
                    Settle();
                }
            });
        }
        return false;
    }

  private:
    QWidget* widget_;
    QRegion painted_;
    bool scheduled_ = false;
};

}  // namespace

void PresentsFrames(QWidget* widget) {
    if (PaintWatch::Of(widget) == nullptr) {
        new PaintWatch(widget);
    }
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

void PresentFrame(QWidget* widget) {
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
    presenting = widget;
    widget->repaint();
    presenting = nullptr;
    if (widget->isVisible()) {
        if (PaintWatch* watch = PaintWatch::Of(widget)) {
            watch->Settle();
        } else {
            WaitForWindowSystem();
        }
    }
}
