// platform/native: accessibility events to the bridge of Qt's platform integration, which
// Qt offers only through its private headers.
#include "platform/native/ScreenReaders.h"

#include <QAccessible>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

void TellScreenReaders(QAccessibleEvent* event) {
    if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility* bridge = integration->accessibility()) {
            bridge->notifyAccessibilityUpdate(event);
        }
    }
}
