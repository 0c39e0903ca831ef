// End-to-end harness: a private display server for one test, started and stopped by
// the harness. On X11 a private Xvfb, its display number chosen by the server
// (-displayfd), with openbox as its window manager on request; on Wayland weston's
// headless backend with its own runtime folder and socket.
#pragma once

#include <QImage>
#include <QSize>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/testkit/Process.h"
#include "tests/testkit/XDisplay.h"

namespace e2e {

// `environment` without the user's own scale, style, GL and language settings
// (QT_SCALE_FACTOR, QT_STYLE_OVERRIDE, QT_QPA_PLATFORMTHEME, QT_XCB_GL_INTEGRATION, LANG
// ...), which would move and repaint what the tests read or load what they look for; the
// program speaks English in C.UTF-8, and a test may set any of them again after these.
Environment WithoutUserSettings(Environment environment);

struct XSessionOptions {
    QSize screen{800, 600};
    bool windowManager = false;  // openbox
    // Keeps the server's state (its resources) when the last client leaves.
    bool noReset = false;
    std::string logFolder;  // where openbox's log goes; empty: nowhere
};

class XSession {
  public:
    // Starts the server (and the window manager); throws std::runtime_error when
    // either does not come up within 20 s.
    explicit XSession(const XSessionOptions& options = {});
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& DisplayName() const { return name_; }
    // What a program needs to run here on Qt's X11 platform, without the user's own
    // scale and style settings (QT_SCALE_FACTOR ...), which a test may set again.
    Environment ProgramEnvironment() const;
    XDisplay& X() { return *x_; }
    // Kills the server (SIGKILL) under its clients, as a crash would, after the
    // harness's own connection has left it; X() is gone from then on.
    void KillServer();

  private:
    std::unique_ptr<Process> server_;
    std::string name_;
    std::unique_ptr<XDisplay> x_;
    std::unique_ptr<Process> windowManager_;
};

struct WestonOptions {
    QSize screen{800, 600};
    std::string logFolder;  // weston.log and weston.ini go here; empty: a temporary folder
};

class WestonSession {
  public:
    // Starts weston headless (pixman renderer, no animations, screenshots allowed);
    // throws std::runtime_error when its socket does not appear within 20 s.
    explicit WestonSession(const WestonOptions& options = {});
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    const std::string& RuntimeFolder() const { return runtime_; }
    const std::string& SocketName() const { return socket_; }
    // What a program needs to run here on Qt's Wayland platform (no DISPLAY), without
    // the user's own scale and style settings.
    Environment ProgramEnvironment() const;
    // The compositor's screen, through weston-screenshooter, without the desktop
    // shell's panel at its top (whose clock moves); a null image when it fails.
    QImage Screen();
    // Kills weston (SIGKILL) under its clients, as a crash would.
    void KillServer();
    // Waits until two screens taken 100 ms apart are the same and returns the last.
    std::optional<QImage> WaitStill(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The desktop shell's panel height, cut from Screen().
    static constexpr int kPanelHeight = 40;

  private:
    std::string runtime_;
    std::string socket_;
    std::unique_ptr<Process> weston_;
};

// The wall-clock time at the start of a line of weston's protocol log (weston-debug
// proto), which is the local time to the millisecond: "[2026-12-18 17:01:17.824][proto]
// client 0x… rq wl_surface@7.commit()"; nothing for a line without one.
std::optional<std::chrono::system_clock::time_point> WestonLogTime(const std::string& line);

// The request that a line of a Wayland protocol log shows, in one form whatever wrote the
// log: "xdg_toplevel@16.set_app_id("org.example.varrowin")". It reads a client's own log
// (WAYLAND_DEBUG=client), as libwayland up to 1.22 writes it ("[ 1234.567]  ->
// xdg_toplevel@16.set_app_id(…)") and from 1.23 on ("[1234.567] {Default Queue}  ->
// xdg_toplevel#16.set_app_id(…)"), and weston's ("[…][proto] client 0x… rq
// wl_surface@7.commit()"); empty for a line that shows none (an event, say).
std::string ProtocolRequest(const std::string& line);

// The requests of a whole log, a line each.
std::string ProtocolRequests(const std::string& log);

}  // namespace e2e
