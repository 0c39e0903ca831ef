// platform/native: where in a widget a mouse press is, to the fraction of a pixel.
#pragma once

#include <QPointF>

class QMouseEvent;
class QWidget;

// The position of the press `event` in `widget`, which it was sent to, in the widget's
// pixels with their fractions: on a dense screen a pixel is a block of device pixels, and
// a press inside it lies at a fraction that must not round up into the next pixel.
QPointF PressPosition(const QMouseEvent& event, const QWidget& widget);
