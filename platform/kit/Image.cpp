// platform: the image control's bitmap, its stored picture (a bitmap file), its widget
// and Refresh, which presents each frame (platform/kit/FramePacing.h).
#include "platform/kit/Image.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QString>
#include <QTransform>
#include <QWidget>
#include <cassert>
#include <cmath>

#include "platform/drawing/Bmp.h"
#include "platform/kit/Exception.h"
#include "platform/kit/FramePacing.h"
#include "platform/native/FrameDelivery.h"

namespace {

// Paints the held bitmap at the widget's top-left corner at its own size. On a dense
// screen each pixel becomes a block of device pixels, never a blend of neighbours: at a
// whole scale Qt makes the blocks; at a fractional one the bitmap's own device pixels
// (platform/drawing/Bitmap.h) are painted one to one, from the device pixel nearest the
// widget's corner.
class ImageWidget : public QWidget {
  public:
    explicit ImageWidget(TImage* image) : image_(image) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        const TBitmap* bitmap = image_->Picture();
        if (bitmap == nullptr || bitmap->Width() == 0 || bitmap->Height() == 0) {
            return;
        }
        SetDeviceScale(devicePixelRatioF());
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (DeviceScale() == 1) {
            const QImage view(reinterpret_cast<const uchar*>(bitmap->Bits()), bitmap->Width(),
                              bitmap->Height(), qsizetype{bitmap->Width()} * 4,
                              QImage::Format_RGB32);
            p.drawImage(QRect(0, 0, bitmap->Width(), bitmap->Height()), view);
            return;
        }
        const QImage device(reinterpret_cast<const uchar*>(bitmap->DeviceBits()),
                            bitmap->DeviceWidth(), bitmap->DeviceHeight(),
                            qsizetype{bitmap->DeviceWidth()} * 4, QImage::Format_RGB32);
        const QTransform toDevice = p.deviceTransform();
        const QPointF corner = toDevice.map(QPointF(0, 0));
        p.setWorldTransform(
            QTransform::fromTranslate(std::floor(corner.x() + 0.5), std::floor(corner.y() + 0.5)) *
            toDevice.inverted());
        p.drawImage(QPoint(0, 0), device);
    }

  private:
    TImage* image_;
};

}  // namespace

TImage::TImage(TComponent* Owner) : TControl(Owner) {
    SetWidget(new ImageWidget(this));
    WatchFramePaints(Widget());
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

TCanvas* TImage::Canvas() {
    if (LoadedBitmap() == nullptr) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(Width(), Height());
        Hold(std::move(bitmap));
    }
    return bitmap_->Canvas();
}

// Whatever is drawn on the held bitmap shows at the control's next paint: a drawing marks
// the control for one, which the event loop makes unless a Refresh paints it first. Asking
// for the canvas marks nothing, so a view only read from, or not drawn on, is not
// painted again.
void TImage::Hold(std::unique_ptr<TBitmap> bitmap) const {
    bitmap->Canvas()->OnChange = [widget = Widget()] { widget->update(); };
    bitmap_ = std::move(bitmap);
}

void TImage::LoadFromFile(const std::string& path) {
    const QString name = QString::fromStdString(path);
    // A resource compiled into the program uncompressed is read where it lies; any
    // other file is copied.
    std::span<const std::uint8_t> bytes;
    std::vector<std::uint8_t> copy;
    const QResource resource(name);
    if (resource.isValid() && resource.data() != nullptr &&
        resource.compressionAlgorithm() == QResource::NoCompression) {
        bytes = {resource.data(), static_cast<std::size_t>(resource.size())};
    } else {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            throw Exception("Cannot read the picture " + path + ": " +
                            file.errorString().toStdString());
        }
        const QByteArray all = file.readAll();
        copy.assign(all.begin(), all.end());
        bytes = copy;
    }
    const std::string wrong = CheckBmp(bytes);
    if (!wrong.empty()) {
        throw Exception("Cannot read the picture " + path + ": " + wrong);
    }
    bitmap_.reset();
    storedCopy_ = std::move(copy);
    stored_ = storedCopy_.empty() ? bytes : std::span<const std::uint8_t>(storedCopy_);
    Widget()->update();
}

TBitmap* TImage::LoadedBitmap() const {
    if (!stored_.empty()) {
        auto bitmap = std::make_unique<TBitmap>();
        [[maybe_unused]] const std::string wrong = ReadBmp(stored_, *bitmap);
        assert(wrong.empty());  // checked when it was loaded
        Hold(std::move(bitmap));
        stored_ = {};
    }
    return bitmap_.get();
}

void TImage::Refresh() {
    ++refreshCount_;
    if (LoadedBitmap() == nullptr) {
        return;
    }
    ShowFrame(Widget());
    if (frameHook_) {
        frameHook_(*bitmap_);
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
