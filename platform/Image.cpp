// platform: the image control's bitmap, its stored picture (decoded by Qt), its widget
// and Refresh, which presents each frame (platform/Present.h).
#include "platform/Image.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <cstring>

#include "platform/Exception.h"
#include "platform/Present.h"

namespace {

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

}  // namespace

TImage::TImage(TComponent* Owner) : TControl(Owner) {
    SetWidget(new ImageWidget(this));
    PresentsFrames(Widget());
    SetBounds(0, 0, 105, 105);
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
    PresentFrame(Widget());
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
