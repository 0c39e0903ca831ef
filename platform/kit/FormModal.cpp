// platform: the modal session of a form: ShowModal takes all input of the program until
// the form closes, and then gives the keyboard back to the window and control that had it.
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/kit/Dispatch.h"
#include "platform/kit/Form.h"

namespace {
// The window that has the keyboard, and its control with the focus, while a modal form
// is shown over them.
struct KeyboardOwner {
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
};

KeyboardOwner CurrentKeyboardOwner(QWidget* modal) {
    QWidget* window = QApplication::activeWindow();
    if ((window == nullptr || window == modal) && ApplicationMainForm() != nullptr) {
        window = ApplicationMainForm()->Window();  // nothing had the keyboard
    }
    if (window == nullptr || window == modal) {
        return {};
    }
    return {window, window->focusWidget()};
}

// Makes the window active again and gives the focus back to its control. Hiding the
// modal window leaves no window active without a window manager, and some window
// managers pick another window.
void GiveKeyboardBack(const KeyboardOwner& owner) {
    if (owner.window.isNull() || !owner.window->isVisible()) {
        return;
    }
    owner.window->activateWindow();
    if (!owner.focus.isNull() && owner.focus->window() == owner.window) {
        owner.focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}
}  // namespace

int TForm::ShowModal() {
    const KeyboardOwner owner = CurrentKeyboardOwner(Window());
    modalResult_ = mrNone;
    Window()->setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    modalLoop_ = &loop;
    if (!Terminated()) {
        loop.exec(QEventLoop::DialogExec);
    }
    modalLoop_ = nullptr;
    Window()->hide();
    Window()->setWindowModality(Qt::NonModal);
    // Hidden, the window is no transient of the main form any more (Show ties it again):
    // while it is, Qt keeps the main form from becoming active.
    if (Window()->windowHandle() != nullptr) {
        Window()->windowHandle()->setTransientParent(nullptr);
    }
    GiveKeyboardBack(owner);
    return modalResult_;
}
