// platform/controls: the label over a Qt label, measured when it is first shown.
#include "platform/controls/Label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <functional>
#include <utility>

#include "platform/kit/QtBridge.h"

namespace {
// Calls a job each time `widget` is shown, for as long as the hook lives.
class ShowHook : public QObject {
  public:
    ShowHook(QWidget* widget, std::function<void()> job) : QObject(widget), job_(std::move(job)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            job_();
        }
        return false;
    }

  private:
    std::function<void()> job_;
};
}  // namespace

TLabel::TLabel(TComponent* Owner) : TControl(Owner), label_(new QLabel) {
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setContentsMargins(0, 0, 0, 0);
    SetWidget(label_);
}

void TLabel::SetCaption(const std::string& caption) {
    caption_ = caption;
    label_->setText(ToQString(caption));
    BoundsChanged();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    BoundsChanged();
}

void TLabel::BoundsChanged() {
    if (!autoSize_ || sizing_) {
        return;
    }
    // A label that is not on the screen keeps the size it has (a design gives the
    // measured one) and measures itself when it shows: the fonts of a window that is
    // never opened are never loaded.
    if (!label_->isVisible()) {
        if (showHook_ == nullptr) {
            showHook_ = new ShowHook(label_, [this] { BoundsChanged(); });
        }
        return;
    }
    // The text's own extent: its advance across, the font's line height down.
    QFontMetrics fm(label_->font());
    sizing_ = true;
    SetBounds(Left(), Top(), fm.horizontalAdvance(label_->text()), fm.height());
    sizing_ = false;
}

bool TLabel::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Caption") {
        SetCaption(value.AsString());
    } else if (name == "AutoSize") {
        SetAutoSize(value.AsBool());
    } else {
        return TControl::SetProperty(name, value);
    }
    return true;
}
