// platform: where a form's window goes on the screen, and a fixed frame that keeps its size.
#include "platform/kit/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// A form other than the main form belongs to the main form's window, so that the
// desktop keeps it above that window, and a compositor that places windows itself
// centres it over the game.
void TieToMainWindow(QWidget* window, QWidget* mainWindow) {
    if (mainWindow == nullptr || window->windowHandle() == nullptr) {
        return;
    }
    // The offscreen platform has no desktop to tell, and there a transient window keeps
    // its first tab stop from taking the focus when it becomes active.
    if (QGuiApplication::platformName() == "offscreen") {
        return;
    }
    mainWindow->winId();
    window->windowHandle()->setTransientParent(mainWindow->windowHandle());
}

}  // namespace

void PlaceOnScreen(QWidget* window, const WindowPlacement& placement) {
    if (placement.fixedFrame) {
        SetFixedFrameHints(window, *placement.fixedFrame);
    }
    if (!window->windowIconText().isEmpty()) {
        SetIconNameHint(window);
    }
    TieToMainWindow(window, placement.mainWindow);
    if (placement.centred) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            QRect area = screen->availableGeometry();
            QSize size = window->frameGeometry().size();
            QPoint client;  // where the client area lies in the frame, when Qt does not know
            if (size == window->size()) {
                // Never shown: the window manager tells the frame it will add, and the
                // window is placed by its client area.
                QMargins frame = FrameExtentsBeforeMapping(window);
                size = size.grownBy(frame);
                client = QPoint(frame.left(), frame.top());
            }
            window->move(area.left() + (area.width() - size.width()) / 2 + client.x(),
                         area.top() + (area.height() - size.height()) / 2 + client.y());
        }
    } else if (placement.designed) {
        window->move(*placement.designed);
    }
}

void KeepFixedSize(QWidget* window, bool maximizable) {
    Qt::WindowStates refused = Qt::WindowFullScreen;
    if (!maximizable) {
        refused |= Qt::WindowMaximized;
    }
    if (window->windowState() & refused) {
        QTimer::singleShot(0, window, [window, refused] {
            window->setWindowState(window->windowState() & ~refused);
        });
    }
}
