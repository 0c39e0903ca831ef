// platform/native: PassThrough scaling on Wayland where Qt follows a fractional scale.
#include "platform/native/ScalePolicy.h"

#include <QGuiApplication>
#include <QtGlobal>

void FollowFractionalScale() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR_ROUNDING_POLICY")) {
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    }
#endif
}
