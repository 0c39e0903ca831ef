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
    // The screens' factors a desktop sets (QT_SCREEN_SCALE_FACTORS: Plasma and MATE on X11,
    // beside Xft.dpi) apply as they are, as in the desktop's other Qt programs. Under Round,
    // Qt 6.4 applies them unrounded yet lowers the fonts' dots per inch by the rounding of
    // the Xft.dpi factor (144 dpi: 1.5 rounded to 2, text at 3/4 of its size), and Qt 6.8
    // rounds them (1.25 to 1, 1.5 to 2). The pictures stay whole device pixels at any
    // factor (platform/kit/Image.cpp).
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
