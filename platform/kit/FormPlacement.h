// platform (private): where a form's window goes on the screen. Before it is shown: the
// window manager's hints of a fixed frame and of the icon name, the tie of a secondary
// form to the main form's window, and the position (centred on the screen, frame
// included, or where the design puts it). While it is shown: a fixed frame keeps its size.
#pragma once

#include <QPoint>
#include <optional>

#include "platform/native/WindowHints.h"

class QWidget;

// What a form asks of its window's place.
struct WindowPlacement {
    // The functions of a fixed frame; none for a frame that can be resized.
    std::optional<FrameFunctions> fixedFrame;
    // The main form's window, which the window belongs to; nullptr for the main form's own.
    QWidget* mainWindow = nullptr;
    // Centred on the screen, frame included; or else moved to `designed`, when given.
    bool centred = false;
    std::optional<QPoint> designed;
};

// Places the window, which has its native window, just before it is shown.
void PlaceOnScreen(QWidget* window, const WindowPlacement& placement);

// The window's state changed. A fixed frame stays at its size: a window manager that makes
// the window full screen (or maximises it, unless `maximizable`) is answered by going back
// to normal.
void KeepFixedSize(QWidget* window, bool maximizable);
