// platform: what screen readers learn of the class library's controls and forms, through
// the accessibility objects of their widgets (platform/AccessibleObjects.h).
#include "platform/Accessible.h"

#include <QWidget>
#include <utility>

#include "platform/AccessibleObjects.h"
#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/QtBridge.h"

void ExposeCells(TImage* image, TCellGrid grid) {
    ExposeWidgetCells(image->Widget(), std::move(grid));
}

void CellsChanged(TImage* image) {
    WidgetCellsChanged(image->Widget());
}

void Announce(TForm* form, const std::string& text) {
    AnnounceInWindow(form->Window(), text);
}

void QuietTowardScreenReaders(TControl* control) {
    QuietWidget(control->Widget());
}

void SetAccessibleName(TControl* control, const std::string& name) {
    control->Widget()->setAccessibleName(ToQString(name));
}

int AccessibilityObjectsMade() {
    return AccessibleObjectsMade();
}
