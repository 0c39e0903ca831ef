// platform: the image control over a plain widget that paints its picture unscaled.
#include "platform/Image.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

#include "platform/Exception.h"
#include "platform/QtBridge.h"

namespace {
class ImageWidget : public QWidget {
  public:
    explicit ImageWidget(TImage* image) : image_(image) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!image_->HasPicture()) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(QPoint(0, 0), image_->Picture().size()), image_->Picture());
    }

  private:
    TImage* image_;
};
}  // namespace

TImage::TImage(TComponent* Owner) : TControl(Owner), picture_(std::make_unique<QImage>()) {
    SetWidget(new ImageWidget(this));
}

TImage::~TImage() = default;

void TImage::LoadPicture(const std::string& resource) {
    QImageReader reader(":/" + ToQString(resource));
    QImage image = reader.read();
    if (image.isNull()) {
        throw DesignValueError("cannot read picture '" + resource +
                               "': " + FromQString(reader.errorString()));
    }
    *picture_ = image.convertToFormat(QImage::Format_RGB32);
    Widget()->update();
}

bool TImage::HasPicture() const {
    return !picture_->isNull();
}

const QImage& TImage::Picture() const {
    return *picture_;
}

bool TImage::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Picture.File") {
        LoadPicture(value.AsString());
    } else if (name == "ShowHint") {
        showHint_ = value.AsBool();
    } else if (name == "ParentShowHint") {
        parentShowHint_ = value.AsBool();
    } else {
        return TControl::SetProperty(name, value);
    }
    return true;
}
