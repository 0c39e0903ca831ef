// platform/controls: the label, a line of text that sizes itself to its text.
#pragma once

#include <string>

#include "platform/kit/Control.h"

class QLabel;
class QObject;

// A line of text that sizes itself to its text (AutoSize, on by default).
class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* Owner);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  protected:
    void BoundsChanged() override;

  private:
    QLabel* label_;
    std::string caption_;
    bool autoSize_ = true;
    bool sizing_ = false;
    QObject* showHook_ = nullptr;  // measures the label when it shows; owned by label_
};
