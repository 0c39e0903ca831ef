// platform (private): the accessibility objects of the class library, over the widgets
// that show its controls (platform/kit/Accessible.h says what each is for): the cells of an
// image widget, the announcer of a window, labels read as text, and widgets whose text
// changes screen readers do not hear. Nothing is made while no screen reader listens.
#pragma once

#include <string>

#include "platform/kit/CellGrid.h"

class QLabel;
class QWidget;

// Shows the image widget to screen readers as a list of the grid's cells.
void ExposeWidgetCells(QWidget* widget, TCellGrid grid);

// Tells screen readers of each name of the widget's grid or cells that changed.
void WidgetCellsChanged(QWidget* widget);

// Says `text` to screen readers through the window's announcer.
void AnnounceInWindow(QWidget* window, const std::string& text);

// Screen readers read the label's text through a text interface as well as by its name:
// some read the labels of a status bar only through their text.
void ReadableAsText(QLabel* label);

// Screen readers hear nothing of the widget's text changes and text cursor moves.
void QuietWidget(QWidget* widget);

// How many cells and announcers have been made so far.
int AccessibleObjectsMade();
