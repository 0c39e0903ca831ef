// platform (private): the keys and mouse buttons of Qt's input events in the class
// library's terms: virtual-key codes and shift states. Included by the class library's
// sources and by tests, never by a public header.
#pragma once

#include <Qt>

#include "platform/kit/Events.h"

// The platform's virtual-key code of a Qt key; VK_NONE for a key without a code of its
// own. Never 0: every key press has a code.
WORD VirtualKeyOf(int qtKey, bool keypad);

// The shift state of an input event: the Shift, Ctrl and Alt keys held, and the mouse
// buttons held (with a press, the button pressed among them).
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});
