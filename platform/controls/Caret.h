// platform/controls (private): the caret of an edit box that nobody can see.
#pragma once

class QWidget;

// Keeps the caret of `edit` still while it has the focus and nobody can see it: an edit
// box that lies outside the client area but holds the focus (the game's log) would
// still blink its caret, waking the program twice a second for nothing.
void StillCaretWhenUnseen(QWidget* edit);
