// platform/controls: the bevel, painted in the palette's shadow and highlight colours.
#include "platform/controls/Bevel.h"

#include <QPainter>
#include <QWidget>

namespace {
// Draws a bevel as a mouse-transparent Qt widget that keeps no shape of its own. Each paint asks
// the owning TBevel for its shape, so a setter only has to store the new value and request a
// repaint.
class BevelWidget : public QWidget {
  public:
    explicit BevelWidget(TBevel* bevel) : bevel_(bevel) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor shadow = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        const int w = width(), h = height();
        // An etched line: shadow, with highlight one pixel under (or right of) it.
        auto hline = [&](int y) {
            p.fillRect(0, y, w, 1, shadow);
            p.fillRect(0, y + 1, w, 1, light);
        };
        switch (bevel_->Shape()) {
            case bsTopLine:
                hline(0);
                break;
            case bsBottomLine:
                // The pair of rows ends on the widget's last one: with h = 10, shadow fills row 8
                // and highlight row 9.
                hline(h - 2);
                break;
            case bsBox:
            case bsFrame:
                p.setPen(shadow);
                // A one-pixel outline spans one pixel more than the size given: with w = 10,
                // shadow covers columns 0 to 8 and highlight 1 to 9, both inside the widget.
                p.drawRect(0, 0, w - 2, h - 2);
                p.setPen(light);
                p.drawRect(1, 1, w - 2, h - 2);
                break;
        }
    }

  private:
    TBevel* bevel_;
};
}  // namespace

TBevel::TBevel(TComponent* Owner) : TControl(Owner) {
    auto* w = new BevelWidget(this);
    // Clicks over the bevel pass to whatever lies beneath it.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetWidget(w);
}

void TBevel::SetShape(TBevelShape shape) {
    shape_ = shape;
    Widget()->update();
}

bool TBevel::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Shape") {
        SetShape(value.AsEnum<TBevelShape>({{"bsBox", bsBox},
                                            {"bsFrame", bsFrame},
                                            {"bsTopLine", bsTopLine},
                                            {"bsBottomLine", bsBottomLine}}));
        return true;
    }
    return TControl::SetProperty(name, value);
}
