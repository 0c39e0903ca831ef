// platform/native: the colour scheme from Qt or from the settings portal.
#include "platform/native/ColorScheme.h"

#include <qpa/qplatformwindow.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QStyleHints>
#include <QVariant>
#include <QWindow>
#include <QtGlobal>
#include <utility>

namespace {

// Whether a session bus can be reached without starting one.
bool SessionBusReachable() {
    // Without an address libdbus would launch a bus of its own; the user's bus of a
    // systemd session is found at its usual place.
    const QString userBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
           (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && QFileInfo::exists(userBus));
}

// A value as the portal sends it, with every variant around it taken off.
QVariant Unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

// The portal's color-scheme: 0 no preference, 1 prefer dark, 2 prefer light; -1 when
// there is no answer.
int PortalColorScheme() {
    if (!SessionBusReachable()) {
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
        bool ok = false;
        const uint scheme = Unwrapped(reply.arguments().constFirst()).toUInt(&ok);
        return ok ? static_cast<int>(scheme) : -1;
    }
    return -1;
}

// Qt's own reading of the scheme: 1 dark, 0 light, -1 none (always on Qt 6.4).
int QtPrefersDark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    switch (QGuiApplication::styleHints()->colorScheme()) {
        case Qt::ColorScheme::Dark:
            return 1;
        case Qt::ColorScheme::Light:
            return 0;
        default:
            break;
    }
#endif
    return -1;
}

// Hears the changes of the scheme, from Qt and from the portal, for the length of the
// run.
class SchemeWatcher : public QObject {
    Q_OBJECT

  public:
    explicit SchemeWatcher(std::function<void(bool)> changed) : changed_(std::move(changed)) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
                [this] { changed_(DesktopPrefersDark()); });
#endif
        if (SessionBusReachable()) {
            // From any sender: a portal started after the program is heard too.
            QDBusConnection::sessionBus().connect(
                QString(), QStringLiteral("/org/freedesktop/portal/desktop"),
                QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"),
                this, SLOT(SettingChanged(QDBusMessage)));
        }
    }

  private Q_SLOTS:
    // (s group, s key, v value). Taken as a message: a slot with a QDBusVariant
    // parameter connects only once Qt has met one on the bus.
    void SettingChanged(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() != 3 ||
            arguments[0].toString() != QLatin1String("org.freedesktop.appearance") ||
            arguments[1].toString() != QLatin1String("color-scheme") || QtPrefersDark() >= 0) {
            return;  // another setting, or one that Qt reads and tells of itself
        }
        bool ok = false;
        const uint scheme = Unwrapped(arguments[2]).toUInt(&ok);
        if (ok) {
            changed_(scheme == 1);
        }
    }

  private:
    std::function<void(bool)> changed_;
};

}  // namespace

bool DesktopPrefersDark() {
    const int qt = QtPrefersDark();
    return qt >= 0 ? qt == 1 : PortalColorScheme() == 1;
}

void WatchDesktopColourScheme(std::function<void(bool prefersDark)> changed) {
    // One watcher, the Qt application's child, so that it ends with it.
    static QPointer<SchemeWatcher> watcher;
    delete watcher.data();
    watcher = new SchemeWatcher(std::move(changed));  // NOLINT(cppcoreguidelines-owning-memory)
    watcher->setParent(QCoreApplication::instance());
}

void RenewWindowDecorations() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return;
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        QPlatformWindow* platform = window->handle();
        // A decoration of the client's own shows as frame margins of the platform window.
        if (platform == nullptr || !window->isVisible() || platform->frameMargins().isNull()) {
            continue;
        }
        // The Wayland platform makes a decoration anew when a window gains one.
        const Qt::WindowFlags flags = window->flags();
        platform->setWindowFlags(flags | Qt::FramelessWindowHint);
        platform->setWindowFlags(flags);
    }
}

#include "ColorScheme.moc"
