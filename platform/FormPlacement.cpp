// platform: where a form's window goes on the screen. Before it is shown: the window
// manager's hints of a fixed frame and of the icon name, the tie of a secondary form to
// the main form's window, and the position (centred on the screen, frame included, or
// where the design puts it). While it is shown: a fixed frame keeps its size.
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/WindowHints.h"

void TForm::PlaceWindow() {
    if (Fixed()) {
        bool dialog = borderStyle_ == bsDialog;
        SetFixedFrameHints(Window(), {borderIcons_.Contains(biSystemMenu),
                                      !dialog && borderIcons_.Contains(biMinimize),
                                      !dialog && borderIcons_.Contains(biMaximize)});
    }
    if (!Window()->windowIconText().isEmpty()) {
        SetIconNameHint(Window());
    }
    TieToMainForm();
    if (position_ == poScreenCenter) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            QRect area = screen->availableGeometry();
            QSize size = Window()->frameGeometry().size();
            QPoint client;  // where the client area lies in the frame, when Qt does not know
            if (size == Window()->size()) {
                // Never shown: the window manager tells the frame it will add, and the
                // window is placed by its client area.
                QMargins frame = FrameExtentsBeforeMapping(Window());
                size = size.grownBy(frame);
                client = QPoint(frame.left(), frame.top());
            }
            Window()->move(area.left() + (area.width() - size.width()) / 2 + client.x(),
                           area.top() + (area.height() - size.height()) / 2 + client.y());
        }
    } else if (!shownOnce_) {
        Window()->move(designLeft_, designTop_);
    }
    shownOnce_ = true;
}

// A form other than the main form belongs to the main form's window, so that the
// desktop keeps it above that window, and a compositor that places windows itself
// centres it over the game.
void TForm::TieToMainForm() {
    TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
    if (main == nullptr || main == this || Window()->windowHandle() == nullptr) {
        return;
    }
    // The offscreen platform has no desktop to tell, and there a transient window keeps
    // its first tab stop from taking the focus when it becomes active.
    if (QGuiApplication::platformName() == "offscreen") {
        return;
    }
    main->Window()->winId();
    Window()->windowHandle()->setTransientParent(main->Window()->windowHandle());
}

// A fixed frame stays at its size: a window manager that makes the window full screen
// (or maximises it without a maximise box) is answered by going back to normal.
void TForm::WindowStateChanged() {
    if (!Fixed()) {
        return;
    }
    Qt::WindowStates refused = Qt::WindowFullScreen;
    if (!borderIcons_.Contains(biMaximize)) {
        refused |= Qt::WindowMaximized;
    }
    if (Window()->windowState() & refused) {
        QTimer::singleShot(0, Window(), [this, refused] {
            Window()->setWindowState(Window()->windowState() & ~refused);
        });
    }
}
