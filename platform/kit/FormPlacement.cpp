// platform: where a form's window goes on the screen, and a fixed frame that keeps its size.
#include "platform/kit/FormPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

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

// Where the client area of that size goes for its frame to be centred in the area.
QPoint CentredClient(QRect area, QSize client, QMargins frame) {
    QSize size = client.grownBy(frame);
    return {area.left() + (area.width() - size.width()) / 2 + frame.left(),
            area.top() + (area.height() - size.height()) / 2 + frame.top()};
}

void CentreOnScreen(QWidget* window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect area = screen->availableGeometry();
    QSize size = window->frameGeometry().size();
    if (size != window->size()) {
        // Shown before: Qt knows the frame, and the window is placed by it.
        window->move(CentredClient(area, size, QMargins()));
        return;
    }
    // Never shown: the window manager tells the frame it will add, and the window is
    // placed by its client area.
    std::optional<QMargins> frame = FrameExtentsBeforeMapping(window);
    QPoint placed = CentredClient(area, size, frame.value_or(QMargins()));
    window->move(placed);
    if (frame) {
        return;
    }
    // A busy window manager answers late: the window is shown centred by its client
    // area for now, and centred by its frame once the frame is known, unless someone
    // (the user, the window manager) has moved or resized it meanwhile.
    WhenFrameExtentsKnown(window, [window, area, size, placed](QMargins known, QPoint client) {
        QWindow* handle = window->windowHandle();
        // (A pixel off is the rounding of a fractional scale, not a move.)
        if (handle == nullptr || handle->size() != size ||
            (client - placed).manhattanLength() > 1) {
            return;
        }
        handle->setPosition(CentredClient(area, size, known));
    });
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
        CentreOnScreen(window);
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
