// platform/controls: the status bar, one text along the bottom of the form.
#pragma once

#include <string>

#include "platform/kit/Control.h"

class QLabel;

// A status line along the bottom of the form showing one text across its width.
class TStatusBar : public TControl {
  public:
    explicit TStatusBar(TComponent* Owner);
    std::string SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& text);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool grip);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    QLabel* label_;
    std::string simpleText_;
    bool sizeGrip_ = true;
};
