// platform: the image control's bitmap, its stored picture (decoded by Qt), its widget
// and Refresh.
#include "platform/Image.h"

#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include "platform/Exception.h"

namespace {

bool pacing = true;
// The deadline of the last paced frame. One for the whole program: frames of the play
// area and of the sample view follow each other at the same pace, whichever control
// shows them.
std::chrono::steady_clock::time_point lastFrame;

// Paints the held bitmap at the widget's top-left corner at its own size. On a dense
// screen each pixel becomes a block of device pixels, never a blend of neighbours.
class ImageWidget : public QWidget {
  public:
    explicit ImageWidget(TImage* image) : image_(image) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        const TBitmap* bitmap = image_->Picture();
        if (bitmap == nullptr || bitmap->Width() == 0 || bitmap->Height() == 0) {
            return;
        }
        QImage view(reinterpret_cast<const uchar*>(bitmap->Bits()), bitmap->Width(),
                    bitmap->Height(), qsizetype{bitmap->Width()} * 4, QImage::Format_RGB32);
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(0, 0, bitmap->Width(), bitmap->Height()), view);
    }

  private:
    TImage* image_;
};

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

TImage::TImage(TComponent* Owner) : TControl(Owner) {
    SetWidget(new ImageWidget(this));
    SetBounds(0, 0, 105, 105);
    presenter_ = [this](const TBitmap&) { Present(); };
}

TImage::~TImage() = default;

TCanvas* TImage::Canvas() {
    if (!bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->SetSize(Width(), Height());
    }
    Widget()->update();  // whatever is drawn shows at the next paint
    return bitmap_->Canvas();
}

void TImage::LoadFromFile(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    QImage image = reader.read();
    if (image.isNull()) {
        throw Exception("Cannot read the picture " + path + ": " +
                        reader.errorString().toStdString());
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(bitmap->ScanLine(y), image.constScanLine(y),
                    static_cast<std::size_t>(image.width()) * sizeof(std::uint32_t));
    }
    bitmap_ = std::move(bitmap);
    Widget()->update();
}

void TImage::Refresh() {
    ++refreshCount_;
    if (!bitmap_) {
        return;
    }
    if (presenter_) {
        presenter_(*bitmap_);
    }
    if (frameHook_) {
        frameHook_(*bitmap_);
    }
}

void TImage::Present() {
    QWidget* widget = Widget();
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

bool TImage::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Picture.File") {
        try {
            LoadFromFile(":/" + value.AsString());
        } catch (const Exception& e) {
            throw DesignValueError(e.Message());
        }
    } else if (name == "ShowHint" || name == "ParentShowHint") {
        // Whether the control shows its hint while the pointer rests on it. Read and
        // ignored: the class library has no hints, and no design gives a control one.
        value.AsBool();
    } else {
        return TControl::SetProperty(name, value);
    }
    return true;
}
