// platform/controls: the single-line edit box over a Qt line edit that lays its text out
// only once it is shown.
#include "platform/controls/Edit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/controls/Caret.h"
#include "platform/kit/QtBridge.h"

namespace {
// A line edit that lays its text out only once it is first shown. Until then it keeps
// its text aside and takes a new font without laying anything out: a window built
// hidden, as the About window is at start, has its texts and fonts set several times
// before anyone can see them.
class LineEdit : public QLineEdit {
  public:
    QString Text() const { return held_ ? heldText_ : text(); }
    // Sets the text with the cursor at its start.
    void SetText(const QString& text) {
        if (held_) {
            heldText_ = text;
            return;
        }
        setText(text);
        setCursorPosition(0);
    }
    // Runs each time the widget's palette changes, as when the application's does.
    std::function<void()> paletteChanged;

  protected:
    bool event(QEvent* event) override {
        if (held_ && event->type() == QEvent::FontChange) {
            return true;  // taken up when first shown
        }
        if (held_ && event->type() == QEvent::Show) {
            held_ = false;
            QEvent fontChange(QEvent::FontChange);
            QCoreApplication::sendEvent(this, &fontChange);  // the widget's font, at last
            SetText(std::exchange(heldText_, QString()));
        }
        if (event->type() == QEvent::PaletteChange && paletteChanged) {
            paletteChanged();
        }
        return QLineEdit::event(event);
    }

  private:
    bool held_ = true;
    QString heldText_;
};
}  // namespace

TEdit::TEdit(TComponent* Owner) : TControl(Owner), edit_(new LineEdit) {
    StillCaretWhenUnseen(edit_);
    // A system colour is the palette's at each moment: a new application palette
    // brings the colour it now stands for.
    static_cast<LineEdit*>(edit_)->paletteChanged = [this] {
        if (edit_->testAttribute(Qt::WA_SetPalette)) {
            SetColor(color_);
        }
    };
    SetWidget(edit_);
    SetTabStop(true);
}

std::string TEdit::Text() const {
    return FromQString(static_cast<const LineEdit*>(edit_)->Text());
}

void TEdit::SetText(const std::string& text) {
    static_cast<LineEdit*>(edit_)->SetText(ToQString(text));
}

void TEdit::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    edit_->setFrame(style != bsNone);
}

bool TEdit::ReadOnly() const {
    return edit_->isReadOnly();
}

void TEdit::SetReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
}

void TEdit::SetColor(TColor color) {
    color_ = color;
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    const QColor base(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>((rgb >> 16) & 0xFF));
    QPalette pal = edit_->palette();
    if (edit_->testAttribute(Qt::WA_SetPalette) && pal.color(QPalette::Base) == base) {
        return;  // as it is (and no new change of the palette to answer)
    }
    pal.setColor(QPalette::Base, base);
    edit_->setPalette(pal);
}

bool TEdit::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Text") {
        SetText(value.AsString());
    } else if (name == "BorderStyle") {
        SetBorderStyle(value.AsEnum<TBorderStyle>({{"bsNone", bsNone}, {"bsSingle", bsSingle}}));
    } else if (name == "Color") {
        SetColor(value.AsEnum<TColor>(
            {{"clWindow", clWindow}, {"clBtnFace", clBtnFace}, {"clWhite", clWhite}}));
    } else if (name == "Ctl3D") {
        // A sunken or a flat border. Read and ignored: the border, where BorderStyle asks
        // for one, is the frame the desktop's style draws, in that style's own look.
        value.AsBool();
    } else if (name == "ReadOnly") {
        SetReadOnly(value.AsBool());
    } else if (name == "TabOrder") {
        SetTabOrder(value.AsInt());
    } else {
        return TControl::SetProperty(name, value);
    }
    return true;
}
