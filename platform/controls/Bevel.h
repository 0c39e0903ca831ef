// platform/controls: the bevel, an etched line or frame.
#pragma once

#include "platform/kit/Control.h"

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine };
using enum TBevelShape;

// An etched line or frame, drawn in the palette's shadow and highlight colours.
class TBevel : public TControl {
  public:
    explicit TBevel(TComponent* Owner);
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    TBevelShape shape_ = bsBox;
};
