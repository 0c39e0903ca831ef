// platform: frame pacing, and the wait for a frame to reach the display server.
#include "platform/Present.h"

#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <thread>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

namespace {

bool pacing = true;
// The deadline of the last paced frame. One for the whole program: frames of the play
// area and of the sample view follow each other at the same pace, whichever control
// shows them.
std::chrono::steady_clock::time_point lastFrame;

// Lets the frame reach the display server. On X11 it returns once the server has
// carried out every request made so far, the frame's image among them; on Wayland it
// hands the frame's buffer to the compositor, which Qt would otherwise do only on
// returning to the event loop. Neither takes an event from the queue (unlike a sync of
// the whole application), so input made during an animation waits for the handler to
// end. Other window systems (the offscreen one of the tests) have nothing to wait for.
void WaitForWindowSystem() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (xcb_connection_t* connection = x11->connection()) {
            std::free(
                xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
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

}  // namespace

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
        if (deadline > now) {
            std::this_thread::sleep_until(deadline);
            lastFrame = deadline;
        } else {
            lastFrame = now;
        }
    }
    widget->repaint();
    if (widget->isVisible()) {
        WaitForWindowSystem();
    }
}
