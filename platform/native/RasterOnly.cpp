// platform/native: keeps Qt off every GL driver: no GL integration on X11, and on Wayland a
// client buffer integration without GL, chosen here by the Qt release the program is built
// with.
//
// Qt itself asks for GL only for GL windows, but a platform theme may ask at start-up:
// Plasma's creates a QOpenGLContext to test whether GL works (and falls back to Qt Quick's
// software renderer when it does not), which on X11 loads Qt's GLX integration with Mesa's
// GLX library and driver, and on Wayland Qt's wayland-egl client buffer integration with
// EGL, gbm and Mesa's driver (some 70 to 100 MB and a shader cache). Without a GL
// integration that test fails cleanly, and the theme's look stays as it is. Qt's GTK
// theme (GNOME's, Xfce's) opens GTK's own display connection, and GTK on X11 asks GLX for
// its visuals there, which loads Mesa's GLX library and driver (some 50 MB) unless GTK's
// GL is switched off (GDK_GL=disable); GTK draws nothing of the game's.
//
// Qt 6.4's Wayland platform decides whether a window gets decorations by asking its
// client buffer integration, and it creates that integration on the first such question:
// by default wayland-egl, which loads EGL, gbm, Mesa's driver and LLVM (some 50 MB and
// 40 ms at start-up) into a program that draws every pixel itself. Without any
// integration the same Qt draws no decorations at all. The integration here answers that
// question with yes and offers nothing else: the raster windows keep the shared-memory
// buffers they use anyway, and an attempt at a GL window or context fails cleanly.
// From Qt 6.5 on, the Wayland platform draws decorations without asking, and runs without
// any client buffer integration when none answers to the name chosen: the same name, with
// no plugin behind it, is all it takes there.
//
// Qt's Wayland client declares the two classes below in headers that Debian 12 does not
// ship; the declarations repeat the order of their virtual functions in Qt 6.4, which
// is all that an integration's user relies on. A Qt of another series at run time than
// the 6.4 built with keeps its own choice on Wayland.
#include "platform/native/RasterOnly.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstring>

#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QPlatformOpenGLContext;
class QSurfaceFormat;
class QWindow;

namespace QtWaylandClient {

class QWaylandDisplay;
class QWaylandWindow;

class QWaylandClientBufferIntegration {
  public:
    enum NativeResource { EglDisplay, EglConfig, EglContext };

    QWaylandClientBufferIntegration();
    virtual ~QWaylandClientBufferIntegration();
    QWaylandClientBufferIntegration(const QWaylandClientBufferIntegration&) = delete;
    QWaylandClientBufferIntegration& operator=(const QWaylandClientBufferIntegration&) = delete;

    virtual void initialize(QWaylandDisplay* display) = 0;
    virtual bool isValid() const = 0;
    virtual bool supportsThreadedOpenGL() const = 0;
    virtual bool supportsWindowDecoration() const = 0;
    virtual QWaylandWindow* createEglWindow(QWindow* window) = 0;
    virtual QPlatformOpenGLContext* createPlatformOpenGLContext(
        const QSurfaceFormat& format, QPlatformOpenGLContext* share) const = 0;
    virtual void* nativeResource(NativeResource resource) = 0;
    virtual void* nativeResourceForContext(NativeResource resource,
                                           QPlatformOpenGLContext* context) = 0;
};

// Its meta-object comes from Qt, so that Qt's cast of a plugin instance finds the class.
class QWaylandClientBufferIntegrationPlugin : public QObject {
  public:
    static const QMetaObject staticMetaObject;
    const QMetaObject* metaObject() const override;
    void* qt_metacast(const char* name) override;
    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

    explicit QWaylandClientBufferIntegrationPlugin(QObject* parent = nullptr);
    ~QWaylandClientBufferIntegrationPlugin() override;
    virtual QWaylandClientBufferIntegration* create(const QString& key,
                                                    const QStringList& arguments) = 0;
};

}  // namespace QtWaylandClient

namespace {

using QtWaylandClient::QWaylandClientBufferIntegration;

class RasterOnlyIntegration final : public QWaylandClientBufferIntegration {
  public:
    RasterOnlyIntegration() = default;
    ~RasterOnlyIntegration() override = default;
    RasterOnlyIntegration(const RasterOnlyIntegration&) = delete;
    RasterOnlyIntegration& operator=(const RasterOnlyIntegration&) = delete;

    void initialize(QtWaylandClient::QWaylandDisplay* /*display*/) override {}
    bool isValid() const override { return true; }
    bool supportsThreadedOpenGL() const override { return false; }
    // Qt draws the decorations of raster windows into their shared-memory buffers.
    bool supportsWindowDecoration() const override { return true; }
    QtWaylandClient::QWaylandWindow* createEglWindow(QWindow* /*window*/) override {
        return nullptr;
    }
    QPlatformOpenGLContext* createPlatformOpenGLContext(
        const QSurfaceFormat& /*format*/, QPlatformOpenGLContext* /*share*/) const override {
        return nullptr;
    }
    void* nativeResource(NativeResource /*resource*/) override { return nullptr; }
    void* nativeResourceForContext(NativeResource /*resource*/,
                                   QPlatformOpenGLContext* /*context*/) override {
        return nullptr;
    }
};

}  // namespace

class RasterOnlyPlugin : public QtWaylandClient::QWaylandClientBufferIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(
        IID
        "org.qt-project.Qt.WaylandClient.QWaylandClientBufferIntegrationFactoryInterface.5.3" FILE
        "RasterOnly.json")

  public:
    QWaylandClientBufferIntegration* create(const QString& /*key*/,
                                            const QStringList& /*arguments*/) override {
        return new RasterOnlyIntegration;
    }
};

Q_IMPORT_PLUGIN(RasterOnlyPlugin)

namespace {
// The declarations above hold for the Qt 6.4 the program was built with.
bool WaylandNameHolds() {
    return std::strncmp(qVersion(), "6.4.", 4) == 0;
}
}  // namespace

#include "RasterOnly.moc"

#else

namespace {
bool WaylandNameHolds() {
    return true;
}
}  // namespace

#endif

void KeepToRasterBuffers() {
    // A user's own choice of any of them stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    if (!qEnvironmentVariableIsSet("GDK_GL")) {
        qputenv("GDK_GL", "disable");
    }
    if (WaylandNameHolds() && !qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
        qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "raster-only");
    }
}
