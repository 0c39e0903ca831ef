// platform: the image control (window side; its drawing surface comes with the
// bitmaps and canvases).
#pragma once

#include <memory>
#include <string>

#include "platform/Control.h"

class QImage;

class TImage : public TControl {
  public:
    explicit TImage(TComponent* Owner);
    ~TImage() override;

    // Loads a stored picture from the embedded resources ("pictures/picture1.bmp").
    void LoadPicture(const std::string& resource);
    bool HasPicture() const;
    const QImage& Picture() const;

    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    std::unique_ptr<QImage> picture_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
};
