// platform/native: a frame's way to the display server, over Qt's own connection to it: a
// round trip to the X server, a flush to the Wayland compositor (whose connection Qt 6.4
// offers only through its platform interface), the steering of Qt's X11 backing store, and
// on Wayland the report of what Qt painted where its own report falls short.
#include "platform/native/FrameDelivery.h"

#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>
#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>
#include <cmath>
#include <cstdlib>

#include <wayland-client-core.h>
#include <wayland-client-protocol.h>
#include <xcb/xcb.h>

namespace {

// The display connection on X11; null on other window systems.
xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Whether the program runs on a Wayland compositor.
bool OnWayland() {
    return QGuiApplication::platformName().startsWith("wayland");
}

}  // namespace

void WaitForWindowSystem() {
    if (xcb_connection_t* connection = X11Connection()) {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return;
    }
    if (OnWayland()) {
        // Qt 6.4 offers the Wayland connection through the platform's native interface.
        void* display =
            QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display");
        if (display != nullptr) {
            wl_display_flush(static_cast<wl_display*>(display));
        }
    }
}

namespace {

// The widget whose frame is being painted, if any.
const QWidget* presenting = nullptr;

// Keeps the region of a watched widget's window that its paints have sent to the display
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
        // A frame is settled by AwaitFrame; another paint on the next turn of the event
        // loop, once it has been sent.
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

void WatchFramePaints(QWidget* widget) {
    if (PaintWatch::Of(widget) == nullptr) {
        new PaintWatch(widget);
    }
}

void PaintingFrame(const QWidget* widget) {
    presenting = widget;
}

void AwaitFrame(QWidget* widget) {
    if (PaintWatch* watch = PaintWatch::Of(widget)) {
        watch->Settle();
    } else {
        WaitForWindowSystem();
    }
}

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
namespace {

// Repaints its window whole after each change of activation (RepaintOnActivation).
class ActivationRepaint : public QObject {
  public:
    explicit ActivationRepaint(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
            window_->update();
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace

void RepaintOnActivation(QWidget* window) {
    if (OnWayland()) {
        new ActivationRepaint(window);
    }
}
#else
void RepaintOnActivation(QWidget*) {}
#endif

namespace {

// Reports the device pixels of each paint in its window once more (ReportPaintedPixels).
class PaintedPixels : public QObject {
  public:
    explicit PaintedPixels(QWidget* window) : QObject(window), window_(window) {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || !object->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(object);
        QWindow* window = window_->windowHandle();
        if (widget->window() != window_ || window == nullptr) {
            return false;
        }
        // Where the content starts in the buffer, in device pixels: exactly, and as Qt
        // rounds it (QMargins * qreal).
        const qreal scale = window->devicePixelRatio();
        const QMargins margins = window->frameMargins();
        const QPointF exact(margins.left() * scale, margins.top() * scale);
        const QPoint offset(qRound(exact.x()), qRound(exact.y()));
        if (std::abs(exact.x() - offset.x()) < 1e-6 && std::abs(exact.y() - offset.y()) < 1e-6) {
            return false;  // Qt's own report covers what it paints
        }
        auto* surface = static_cast<wl_surface*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
        if (surface == nullptr || wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) <
                                      WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
            return false;
        }
        // Qt clips a paint to its rectangles in the window, each corner rounded to the
        // nearest device pixel; the widgets beneath and above paint what the widget
        // leaves, in the same frame. The report reaches the compositor with the commit of
        // the buffer painted.
        const QPoint origin = widget->mapTo(window_, QPoint(0, 0));
        QRect shown = widget->rect().translated(origin);  // the part its parents show
        for (const QWidget* w = widget; w != window_; w = w->parentWidget()) {
            const QWidget* parent = w->parentWidget();
            shown &= parent->rect().translated(parent->mapTo(window_, QPoint(0, 0)));
        }
        for (const QRect& painted : static_cast<QPaintEvent*>(event)->region()) {
            const QRect r = painted.translated(origin).intersected(shown);
            if (r.isEmpty()) {
                continue;
            }
            const QPoint from = QPointF(r.left() * scale, r.top() * scale).toPoint() + offset;
            const QPoint to =
                QPointF((r.right() + 1) * scale, (r.bottom() + 1) * scale).toPoint() + offset;
            wl_surface_damage_buffer(surface, from.x(), from.y(), to.x() - from.x(),
                                     to.y() - from.y());
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace

void ReportPaintedPixels(QWidget* window) {
    if (OnWayland()) {
        new PaintedPixels(window);
    }
}
