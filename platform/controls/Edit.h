// platform/controls: the single-line edit box.
#pragma once

#include <string>

#include "platform/kit/Control.h"

class QLineEdit;

// A single-line edit box: a tab stop, selectable, editable unless read-only.
class TEdit : public TControl {
  public:
    explicit TEdit(TComponent* Owner);
    std::string Text() const;
    void SetText(const std::string& text);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // The background; clWindow unless set. A system colour follows the palette: its
    // colour now, and again each time the palette changes.
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    QLineEdit* edit_;
    TBorderStyle borderStyle_ = bsSingle;
    TColor color_ = clWindow;
};
