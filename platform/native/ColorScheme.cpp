// platform/native: the colour scheme from Qt or from the settings portal.
#include "platform/native/ColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStyleHints>
#include <QVariant>
#include <QtGlobal>

namespace {

// The portal's color-scheme: 0 no preference, 1 prefer dark, 2 prefer light; -1 when
// there is no answer.
int PortalColorScheme() {
    // Without an address libdbus would launch a bus of its own; the user's bus of a
    // systemd session is found at its usual place.
    const QString userBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(userBus))) {
        return -1;
    }
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return -1;
    }
    for (const char* method : {"ReadOne", "Read"}) {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QLatin1String(method));
        ask << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
        ask.setAutoStartService(false);
        const QDBusMessage reply = bus.call(ask, QDBus::Block, 250);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
                continue;  // a portal before ReadOne
            }
            return -1;
        }
        // Read wraps the value in one more variant than ReadOne.
        QVariant value = reply.arguments().constFirst();
        while (value.canConvert<QDBusVariant>() &&
               value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
        }
        bool ok = false;
        const uint scheme = value.toUInt(&ok);
        return ok ? static_cast<int>(scheme) : -1;
    }
    return -1;
}

}  // namespace

bool DesktopPrefersDark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    switch (QGuiApplication::styleHints()->colorScheme()) {
        case Qt::ColorScheme::Dark:
            return true;
        case Qt::ColorScheme::Light:
            return false;
        default:
            break;
    }
#endif
    return PortalColorScheme() == 1;
}
