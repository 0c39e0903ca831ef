// platform: what screen readers learn of a window beyond the controls' own texts: an
// image control shown to them as a grid of named, pressable cells; spoken announcements
// that show nothing on the screen; controls whose text changes they do not hear; names
// for controls that have no text of their own.
//
// Nothing here makes an accessibility object while no screen reader listens: the cells
// and the announcer are made when a screen reader first asks for them, and the calls
// below do nothing else until then. The objects themselves are
// platform/kit/AccessibleObjects.h's.
#pragma once

#include <string>

#include "platform/kit/CellGrid.h"

class TControl;
class TForm;
class TImage;

// Shows the image to screen readers as a list of its cells, each with its bounds and
// name, and a Press action when the grid has one. Replaces an earlier grid of the image.
void ExposeCells(TImage* image, TCellGrid grid);

// The names of the image's grid or of its cells may have changed: screen readers are told
// of each name that did.
void CellsChanged(TImage* image);

// Says `text` to screen readers through an announcer of the form, an accessibility object
// that has no widget: it shows nothing and never takes the focus.
void Announce(TForm* form, const std::string& text);

// Screen readers hear nothing of the control's text changes and text cursor moves; they
// still see the control, its focus and its text when they ask for it.
void QuietTowardScreenReaders(TControl* control);

// The name screen readers give the control, for a control without a text of its own.
void SetAccessibleName(TControl* control, const std::string& name);

// For tests: how many cells and announcers have been made so far.
int AccessibilityObjectsMade();
