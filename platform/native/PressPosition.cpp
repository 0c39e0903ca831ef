// platform/native: the position of a press with its fraction, on each Qt release.
#include "platform/native/PressPosition.h"

#include <QMouseEvent>
#include <QWidget>

QPointF PressPosition(const QMouseEvent& event, [[maybe_unused]] const QWidget& widget) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.4 rounds the position it gives a child widget of a press from the window system;
    // the press's position in the window keeps the fraction. Qt 6.8 gives the child the
    // fraction itself.
    if (event.spontaneous()) {
        return event.scenePosition() - QPointF(widget.mapTo(widget.window(), QPoint(0, 0)));
    }
#endif
    return event.position();
}
