// platform/native: Round on X11, PassThrough on Wayland where Qt follows a fractional
// scale, and where the desktop gives the screens' factors itself.
#include "platform/native/ScalePolicy.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace {

[[maybe_unused]] bool WaylandFirst(std::string_view platformOption) {
    QString platform =
        QString::fromUtf8(platformOption.data(), static_cast<qsizetype>(platformOption.size()));
    if (platform.isEmpty()) {
        platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    }
    if (platform.isEmpty()) {
        return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    }
    if (!platform.startsWith(QLatin1String("wayland"))) {
        return false;
    }
    // Only Wayland, or Wayland with a fallback that a missing compositor would lead to.
    return !platform.contains(QLatin1Char(';')) || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

void ChooseScalePolicy([[maybe_unused]] std::string_view platformOption) {
    Qt::HighDpiScaleFactorRoundingPolicy policy = Qt::HighDpiScaleFactorRoundingPolicy::Round;
    // Qt takes a screen's scale from QT_SCREEN_SCALE_FACTORS, where a desktop sets it (Plasma
    // and MATE on X11, beside Xft.dpi), as it is, rounding nothing. Round would then only
    // lower the fonts' dots per inch by the rounding of the Xft.dpi factor (144 dpi: 1.5
    // rounded to 2, so text at 3/4 of the size the desktop's other Qt programs show).
    if (!qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS")) {
        policy = Qt::HighDpiScaleFactorRoundingPolicy::PassThrough;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (WaylandFirst(platformOption)) {
        policy = Qt::HighDpiScaleFactorRoundingPolicy::PassThrough;
    }
#endif
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(policy);
}
