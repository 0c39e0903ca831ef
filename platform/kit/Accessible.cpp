// platform: what screen readers learn of the class library's controls and forms, through
// the accessibility objects of their widgets (platform/kit/AccessibleObjects.h).
#include "platform/kit/Accessible.h"

#include <QWidget>
#include <utility>

#include "platform/kit/AccessibleObjects.h"
#include "platform/kit/Control.h"
#include "platform/kit/Form.h"
#include "platform/kit/Image.h"
#include "platform/kit/QtBridge.h"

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
