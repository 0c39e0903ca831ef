// platform/native: the way from the program's accessibility events to screen readers.
#pragma once

class QAccessibleEvent;

// Tells screen readers of the event through the bridge that Qt's platform keeps to them,
// as Qt itself does while no handler of accessibility updates is installed: for a handler
// that takes Qt's place and passes on what it lets through.
void TellScreenReaders(QAccessibleEvent* event);
