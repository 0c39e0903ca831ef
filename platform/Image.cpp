// platform: the image control's bitmap, its stored picture (decoded by Qt) and Refresh.
#include "platform/Image.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstring>

#include "platform/Exception.h"

TImage::TImage() = default;

TImage::~TImage() = default;

TCanvas* TImage::Canvas() {
    if (!bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->SetSize(Width(), Height());
    }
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
