// platform/controls: the still caret of an edit box that nobody can see.
#include "platform/controls/Caret.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>

namespace {
// While an edit box that nobody can see has the focus, the caret stays still. The blink
// interval is read by the box as it takes the focus, so it is switched off just before
// that and restored as the focus leaves.
class UnseenCaretFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = static_cast<QWidget*>(watched);
        QStyleHints* hints = QGuiApplication::styleHints();
        if (event->type() == QEvent::FocusIn && savedFlashTime_ < 0 &&
            widget->visibleRegion().isEmpty()) {
            savedFlashTime_ = hints->cursorFlashTime();
            hints->setCursorFlashTime(0);
        } else if (event->type() == QEvent::FocusOut && savedFlashTime_ >= 0) {
            hints->setCursorFlashTime(savedFlashTime_);
            savedFlashTime_ = -1;
        }
        return false;
    }

  private:
    int savedFlashTime_ = -1;
};
}  // namespace

void StillCaretWhenUnseen(QWidget* edit) {
    edit->installEventFilter(new UnseenCaretFilter(edit));
}
