// platform: the image control's bitmap, its stored picture (a bitmap file), its widget
// and Refresh, which presents each frame (platform/Present.h).
#include "platform/Image.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <cstring>

#include "platform/Exception.h"
#include "platform/Present.h"
#include "platform/drawing/Bmp.h"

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
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw Exception("Cannot read the picture " + path + ": " +
                        file.errorString().toStdString());
    }
    // A stored picture is a resource compiled into the program: mapped, not copied.
    std::span<const std::uint8_t> bytes;
    QByteArray read;
    if (const uchar* mapped = file.map(0, file.size())) {
        bytes = {mapped, static_cast<std::size_t>(file.size())};
    } else {
        read = file.readAll();
        bytes = {reinterpret_cast<const std::uint8_t*>(read.constData()),
                 static_cast<std::size_t>(read.size())};
    }
    auto bitmap = std::make_unique<TBitmap>();
    const std::string wrong = ReadBmp(bytes, *bitmap);
    if (!wrong.empty()) {
        throw Exception("Cannot read the picture " + path + ": " + wrong);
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
