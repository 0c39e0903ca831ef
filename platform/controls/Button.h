// platform/controls: the buttons: the push button and the speed button, each a Qt push
// button that shows a caption and runs OnClick when clicked.
#pragma once

#include <string>

#include "platform/kit/Control.h"

class QPushButton;

// What the push button and the speed button share: the Qt push button, its caption and
// the click that runs OnClick.
class TButtonControl : public TControl {
  public:
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  protected:
    // With `autoDefault`, Enter presses the button while it has the focus, as Space does.
    TButtonControl(TComponent* Owner, bool autoDefault);

  private:
    QPushButton* button_;
    std::string caption_;
};

// A button that never takes the keyboard focus; OnClick on a mouse click.
class TSpeedButton : public TButtonControl {
  public:
    explicit TSpeedButton(TComponent* Owner);
};

// A push button: a tab stop; OnClick on a click and on Space or Enter while focused.
class TButton : public TButtonControl {
  public:
    explicit TButton(TComponent* Owner);
    bool SetProperty(const std::string& name, const DesignValue& value) override;
};
