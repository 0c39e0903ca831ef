// End-to-end harness: the desktops' compositors.
#include "tests/testkit/Desktop.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "tests/testkit/Poll.h"

// After Qt's headers: Xlib's macros (Bool, Status) break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// GIO's headers name a structure's member "signals", which Qt's keyword would replace.
#undef signals
#include <gio/gio.h>

namespace e2e {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

// Starts a private desktop session for an end-to-end test, drives it and takes it down again.
// Desktop::Start picks a class by kind, whose constructor makes the folders, then the bus, then
// the compositor or X server, and throws if the session does not come up. Screenshots, window
// lists, keys and clicks then go through what that desktop offers: D-Bus calls, command-line tools
// or Xlib. The children share an environment built from the folder, so the order folder, bus,
// compositor, programs has to hold. Teardown runs the other way, and the base destructor removes
// the folder last.
void Stop(std::unique_ptr<Process>& process) {
    if (process) {
        // SIGTERM comes first, so that the process can still close its sockets and end its own
        // children. The wait gives it 5 seconds, stretched by Scaled, before the Process object is
        // dropped. A null pointer is skipped, which lets the teardown paths name parts that never
        // started.
        process->Signal(SIGTERM);
        process->ExitWithin(Scaled(seconds(5)));
        process.reset();
    }
}

// The first line of what a program printed, without its line end and blanks.
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    // On a blank line the search gives npos, which erases everything. The next search then gives
    // npos as well, and npos + 1 wraps to 0, so the result is empty and neither erase throws.
    line.erase(0, line.find_first_not_of(" \t"));
    line.erase(line.find_last_not_of(" \t") + 1);
    return line;
}

// "1.10" from "sway version 1.10", "48.4" from "GNOME Shell 48.4": the first number with
// a dot, as major * 1000 + minor; 0 when there is none.
int VersionNumber(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A digit behind another digit is skipped, because its number has already been tried from
        // the first digit.
        if (std::isdigit(static_cast<unsigned char>(text[at])) == 0 ||
            (at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1])) != 0)) {
            continue;
        }
        std::size_t dot = at;
        while (dot < text.size() && std::isdigit(static_cast<unsigned char>(text[dot])) != 0) {
            ++dot;
        }
        // The dot needs a digit after it, so a whole number or one that ends a sentence is passed
        // over. "sway version 1.10" gives 1 * 1000 + 10 = 1010; for "5.27.5" stoi stops at the
        // second dot, which gives 5027.
        if (dot + 1 < text.size() && text[dot] == '.' &&
            std::isdigit(static_cast<unsigned char>(text[dot + 1])) != 0) {
            return std::stoi(text.substr(at, dot - at)) * 1000 + std::stoi(text.substr(dot + 1));
        }
    }
    return 0;
}

// Splits PATH at its colons and looks in each folder for a regular file of that name; whether the
// file may be executed is not tested. With PATH unset the two usual folders are searched.
bool OnPath(const std::string& program) {
    const char* path = getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        // The last folder has no colon behind it: find gives npos, min cuts that to the length,
        // and start then moves past the length and ends the loop.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
        std::error_code error;
        // The error_code form makes a missing or unreadable folder count as "not here" instead of
        // throwing.
        if (fs::is_regular_file(candidate, error)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// A program's --version line, run with `environment`; empty when it gave none.
std::string VersionOf(const std::vector<std::string>& argv, const Environment& environment = {}) {
    char file[] = "/tmp/varrowin-version-XXXXXX";
    // mkstemp creates the file as it picks the name, so two suites running at once cannot get the
    // same one. Only the name is needed afterwards, so the descriptor is closed at once.
    const int fd = mkstemp(file);
    if (fd < 0) {
        return "";
    }
    close(fd);
    ProcessOptions run;
    run.argv = argv;
    run.environment = environment;
    run.stdoutFile = file;
    std::string line;
    // An exception from the run leaves the line empty, just like a failing exit code. Callers so
    // have one case to handle, and VersionNumber turns the empty line into 0.
    try {
        if (RunToExit(run, Scaled(seconds(10))) == 0) {
            line = FirstLine(ReadFile(file));
        }
    } catch (const std::runtime_error&) {
    }
    fs::remove(file);
    return line;
}

// kwin_wayland carries a file capability (cap_sys_resource); where a process may not
// gain it (a container's bounding set), exec refuses the file itself. A copy without
// the capability runs the same program.
std::string KwinCopy(const std::string& folder) {
    const fs::path copy = fs::path(folder) / "kwin_wayland";
    std::error_code error;
    // A copy already in the folder is used again. When the source is missing, the permissions call
    // fails too, as there is no file to change, so error stays set and the caller gets an empty
    // string.
    if (!fs::exists(copy, error)) {
        fs::copy_file("/usr/bin/kwin_wayland", copy, error);
        fs::permissions(copy, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    return error ? "" : copy.string();
}

// ---------------------------------------------------------------------------------
// A D-Bus connection of the harness's own, through GIO, used without a main loop:
// each call waits for its reply. The names it owns and the sessions it opens (GNOME's
// remote desktop) last as long as it.

class BusClient {
  public:
    // Opens a connection of its own and not the process-wide shared one, so the destructor can
    // close it without touching anybody else's. The message-bus flag makes GIO register with the
    // daemon, which later calls through the bus need. When this throws, the destructor does not
    // run, so connection_ is never null in a finished object.
    explicit BusClient(const std::string& address) {
        GError* error = nullptr;
        connection_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (connection_ == nullptr) {
            const std::string message = error != nullptr ? error->message : "?";
            g_clear_error(&error);
            throw std::runtime_error("cannot connect to the bus " + address + ": " + message);
        }
    }
    ~BusClient() {
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    BusClient(const BusClient&) = delete;
    BusClient& operator=(const BusClient&) = delete;

    // The reply's values (a tuple), or null with the error's text in `failure`. The
    // parameters (a floating tuple, or null for none) are consumed.
    GVariant* Call(const char* destination, const char* path, const char* interface,
                   const char* method, GVariant* parameters, std::string* failure = nullptr,
                   milliseconds limit = seconds(10)) {
        GError* error = nullptr;
        // The thread blocks here until a reply, an error or the limit. No reply type is demanded,
        // so the caller has to unpack with the right signature. A non-null reply belongs to the
        // caller, who must unref it only after the last use of strings borrowed from it.
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, destination, path, interface, method, parameters, nullptr,
            G_DBUS_CALL_FLAGS_NONE, static_cast<int>(limit.count()), nullptr, &error);
        if (reply == nullptr) {
            if (failure != nullptr) {
                *failure = error != nullptr ? error->message : "?";
            }
            g_clear_error(&error);
        }
        return reply;
    }
    // Whether the call succeeded; its reply dropped.
    bool Invoke(const char* destination, const char* path, const char* interface,
                const char* method, GVariant* parameters, std::string* failure = nullptr) {
        GVariant* reply = Call(destination, path, interface, method, parameters, failure);
        if (reply == nullptr) {
            return false;
        }
        g_variant_unref(reply);
        return true;
    }

    bool HasOwner(const std::string& name) {
        GVariant* reply =
            Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                 "NameHasOwner", g_variant_new("(s)", name.c_str()));
        // A failed call leaves this FALSE, so a bus that does not answer looks like a name without
        // an owner. The polls that use this simply ask again.
        gboolean owned = FALSE;
        if (reply != nullptr) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        return owned != FALSE;
    }

    // Takes a well-known name for this connection; false when another owns it.
    bool Own(const std::string& name) {
        GVariant* reply =
            Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                 "RequestName", g_variant_new("(su)", name.c_str(), 4U /* do not queue */));
        // 0 is none of the bus's answers, so a failed call counts as a name not taken.
        guint32 result = 0;
        if (reply != nullptr) {
            g_variant_get(reply, "(u)", &result);
            g_variant_unref(reply);
        }
        return result == 1 || result == 4;  // the primary owner, or already it
    }

  private:
    GDBusConnection* connection_ = nullptr;
};

// A private bus daemon whose socket is `socket`; for the session bus and, where a
// desktop asks the system's services, a stand-in system bus that has none of them.
std::unique_ptr<Process> StartBus(const std::string& socket, const Environment& environment,
                                  const std::string& logFile) {
    ProcessOptions daemon;
    daemon.argv = {"dbus-daemon", "--session", "--nofork", "--nopidfile",
                   "--address=unix:path=" + socket};
    daemon.environment = environment;
    daemon.stderrFile = logFile;
    auto bus = std::make_unique<Process>(daemon);
    // The wait also ends when the daemon dies, so a bad start is reported at once and not after
    // the whole limit. Running is asked again afterwards, because the socket's file may exist
    // while the daemon is already gone.
    if (!PollUntil(Scaled(seconds(10)), [&] { return fs::exists(socket) || !bus->Running(); }) ||
        !bus->Running()) {
        throw std::runtime_error("a private bus did not start: " + bus->Stderr());
    }
    return bus;
}

// The shared part of a Wayland desktop: the compositor, its socket in the private
// runtime folder, the session bus.
class WaylandDesktop : public Desktop {
  public:
    using Desktop::Desktop;
    bool Wayland() const override { return true; }
    int CompositorPid() const override { return compositor_ ? compositor_->Pid() : -1; }
    Environment ProgramEnvironment() const override {
        // DISPLAY is taken away and Qt is told to use Wayland, so that a program does not end up
        // on an X server of the machine the tests run on. socket_ is empty until the compositor's
        // socket has been found, so a tool run before that, such as gsettings, must need no
        // display.
        Environment environment = FolderEnvironment();
        environment.emplace_back("WAYLAND_DISPLAY", socket_);
        environment.emplace_back("DISPLAY", std::nullopt);
        environment.emplace_back("QT_QPA_PLATFORM", "wayland");
        environment.emplace_back("XDG_SESSION_TYPE", "wayland");
        environment.emplace_back("XDG_CURRENT_DESKTOP", CurrentDesktop());
        return environment;
    }

  protected:
    // This is reached through ProgramEnvironment while the derived object is still being built. It
    // works because the start-up runs in the derived constructor's body, where the override is in
    // place; from this class's own constructor it would be a call of a pure virtual function.
    virtual std::string CurrentDesktop() const = 0;
    // Waits for the socket `name` in the runtime folder, or for the compositor's end.
    void WaitForSocket(const std::string& name, const std::string& program) {
        // The compositor is given the run folder as XDG_RUNTIME_DIR and the name on its command
        // line, and a Wayland socket named without a path is made in that folder.
        const fs::path socket = fs::path(folder_) / "run" / name;
        if (!PollUntil(Scaled(seconds(30)),
                       [&] { return fs::exists(socket) || !compositor_->Running(); }) ||
            !compositor_->Running()) {
            throw std::runtime_error(program + " did not start: " + compositor_->Stderr());
        }
        socket_ = name;
    }
    // The compositor goes first, as it is a client of the bus. Either may be null when the
    // start-up failed early.
    void StopAll() {
        Stop(compositor_);
        Stop(bus_);
    }

    std::unique_ptr<Process> bus_;
    std::unique_ptr<Process> compositor_;
    std::string socket_;
};

// ---------------------------------------------------------------------------------
// GNOME

class GnomeDesktop : public WaylandDesktop {
  public:
    GnomeDesktop(const DesktopOptions& options) : WaylandDesktop(DesktopKind::Gnome, options) {
        // No destructor runs for an object whose constructor threw, so the processes started so
        // far are ended here before the exception goes on. The base class is complete by then, and
        // its destructor still removes the folder.
        try {
            Begin();
        } catch (...) {
            End();
            throw;
        }
    }
    ~GnomeDesktop() override { End(); }

    QImage Screen() override { return Shot("Screenshot", {}); }
    QImage ScreenArea(QRect area) override { return Shot("ScreenshotArea", area); }

    std::optional<std::vector<DesktopWindow>> Windows() override {
        // This has to go through client_, the connection that took the permitted names in Begin. A
        // failed call gives nullopt, while a desktop without windows gives an empty list.
        GVariant* reply = client_->Call("org.gnome.Shell", "/org/gnome/Shell/Introspect",
                                        "org.gnome.Shell.Introspect", "GetWindows", nullptr);
        if (reply == nullptr) {
            return std::nullopt;
        }
        std::vector<DesktopWindow> windows;
        GVariantIter* iter = nullptr;
        guint64 id = 0;
        GVariant* properties = nullptr;
        g_variant_get(reply, "(a{ta{sv}})", &iter);
        // The loop releases the previous properties on each round, so the body must neither unref
        // them nor leave by break. Strings looked up with "&s" point into properties and are
        // copied into w before the next round.
        while (g_variant_iter_loop(iter, "{t@a{sv}}", &id, &properties)) {
            DesktopWindow w;
            const gchar* text = nullptr;
            if (g_variant_lookup(properties, "title", "&s", &text)) {
                w.title = text;
            }
            if (g_variant_lookup(properties, "app-id", "&s", &text)) {
                w.appId = text;
            }
            // A lookup that finds no key leaves its variable alone, so FALSE here and the zeros
            // below are the answers for a window that lacks them.
            gboolean focus = FALSE;
            g_variant_lookup(properties, "has-focus", "b", &focus);
            w.focused = focus != FALSE;
            guint32 width = 0, height = 0;
            g_variant_lookup(properties, "width", "u", &width);
            g_variant_lookup(properties, "height", "u", &height);
            // The shell tells no window's place.
            w.rect = QRect(0, 0, static_cast<int>(width), static_cast<int>(height));
            windows.push_back(w);
        }
        g_variant_iter_free(iter);
        g_variant_unref(reply);
        return windows;
    }

    bool Key(const std::string& keysym) override {
        // The names are X11's, such as Escape or Return. An unknown one is a mistake in the test
        // and throws, while a call that the shell refuses gives false.
        const KeySym sym = XStringToKeysym(keysym.c_str());
        if (sym == NoSymbol) {
            throw std::invalid_argument("no keysym " + keysym);
        }
        // Press and release are two calls, and the release is sent only when the press was
        // accepted.
        return Notify("NotifyKeyboardKeysym",
                      g_variant_new("(ub)", static_cast<guint32>(sym), TRUE)) &&
               Notify("NotifyKeyboardKeysym",
                      g_variant_new("(ub)", static_cast<guint32>(sym), FALSE));
    }

    bool Click(QPoint at) override {
        // Without a screen-cast stream only relative motion is taken: first into the
        // screen's top-left corner, where the pointer stops, then to the point.
        constexpr guint32 kLeftButton = 0x110;  // BTN_LEFT
        // The jump is far larger than a screen, so the pointer ends at 0,0 from wherever it was,
        // and a second motion of 120,80 is then the same as a move to that point. Each step runs
        // only if the one before it succeeded, so no button goes down after a failed move.
        return Notify("NotifyPointerMotionRelative", g_variant_new("(dd)", -100000.0, -100000.0)) &&
               Notify("NotifyPointerMotionRelative",
                      g_variant_new("(dd)", static_cast<double>(at.x()),
                                    static_cast<double>(at.y()))) &&
               Notify("NotifyPointerButton", g_variant_new("(ib)", kLeftButton, TRUE)) &&
               Notify("NotifyPointerButton", g_variant_new("(ib)", kLeftButton, FALSE));
    }

    // Reads the present layout, builds one with a single logical monitor at the nearest offered
    // scale and hands it back. The result is false when the state cannot be read, when no offered
    // scale is close enough, or when the shell refuses the layout.
    bool SetScale(double scale) override {
        GVariant* state =
            client_->Call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                          "org.gnome.Mutter.DisplayConfig", "GetCurrentState", nullptr);
        if (state == nullptr) {
            return false;
        }
        guint32 serial = 0;
        GVariant* monitors = nullptr;
        // The serial stands for the state just read and goes back with the new layout. Mutter
        // refuses a layout with an outdated serial, so it must come from this same call and not
        // from an earlier one.
        g_variant_get_child(state, 0, "u", &serial);
        monitors = g_variant_get_child_value(state, 1);
        GVariantBuilder logical;
        g_variant_builder_init(&logical, G_VARIANT_TYPE("a(iiduba(ssa{sv}))"));
        bool found = false;
        for (gsize m = 0; m < g_variant_n_children(monitors); ++m) {
            GVariant* monitor = g_variant_get_child_value(monitors, m);
            const gchar* connector = nullptr;
            // connector points into identity, and modeId below points into mode. Both variants are
            // therefore released only after the builder has copied the strings.
            GVariant* identity = g_variant_get_child_value(monitor, 0);
            g_variant_get_child(identity, 0, "&s", &connector);
            GVariant* modes = g_variant_get_child_value(monitor, 1);
            for (gsize i = 0; i < g_variant_n_children(modes) && !found; ++i) {
                GVariant* mode = g_variant_get_child_value(modes, i);
                const gchar* modeId = nullptr;
                g_variant_get_child(mode, 0, "&s", &modeId);
                // The sixth member of a mode is the list of scales offered for it, and the seventh
                // holds its properties, among them whether it is the current one.
                GVariant* scales = g_variant_get_child_value(mode, 5);
                GVariant* properties = g_variant_get_child_value(mode, 6);
                gboolean current = FALSE;
                g_variant_lookup(properties, "is-current", "b", &current);
                // The supported scale nearest the one asked for: mutter offers those that
                // give the monitor a whole logical size (1.5 may be 1.5015...).
                double best = 0;
                // Asked for 1.5 with 1, 1.25, 1.5015 and 2 on offer, best goes from 0 to 1, then
                // 1.25, then 1.5015, and stays there because 2 is further away.
                for (gsize s = 0; s < g_variant_n_children(scales); ++s) {
                    double offered = 0;
                    g_variant_get_child(scales, s, "d", &offered);
                    if (std::abs(offered - scale) < std::abs(best - scale)) {
                        best = offered;
                    }
                }
                // Only the mode in use counts, and only with a close match. If 1 and 2 are all
                // there is, a wish for 1.5 picks 1, which is off by 0.5, so the request fails and
                // the session does not run at some other scale.
                if (current != FALSE && std::abs(best - scale) < 0.05) {
                    GVariantBuilder outputs;
                    g_variant_builder_init(&outputs, G_VARIANT_TYPE("a(ssa{sv})"));
                    g_variant_builder_add(&outputs, "(ss@a{sv})", connector, modeId,
                                          g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0));
                    // The values are, in order, x, y, scale, transform (0 is none), primary, and
                    // the outputs shown on this logical monitor. Adding outputs also uses up its
                    // builder, so that one needs no clearing.
                    g_variant_builder_add(&logical, "(iiduba(ssa{sv}))", 0, 0, best, 0U, TRUE,
                                          &outputs);
                    // This also ends the search through the modes, so the layout gets one logical
                    // monitor at most.
                    found = true;
                }
                g_variant_unref(properties);
                g_variant_unref(scales);
                g_variant_unref(mode);
            }
            g_variant_unref(modes);
            g_variant_unref(identity);
            g_variant_unref(monitor);
        }
        g_variant_unref(monitors);
        g_variant_unref(state);
        if (!found) {
            // No message has taken the builder over on this path, so its memory is released by
            // hand. On the other path g_variant_new consumes it, and it must not be touched again.
            g_variant_builder_clear(&logical);
            return false;
        }
        std::string failure;
        const bool applied = client_->Invoke(
            "org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
            "org.gnome.Mutter.DisplayConfig", "ApplyMonitorsConfig",
            g_variant_new("(uua(iiduba(ssa{sv}))@a{sv})", serial, 1U /* temporary */, &logical,
                          g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
            &failure);
        if (!applied) {
            lastFailure_ = failure;
        }
        return applied;
    }

    bool SetColorScheme(ColorScheme scheme) override {
        // The setting lands in the private session, because Run passes that session's environment.
        // Run gives an optional exit code, and an empty one also compares unequal to 0, so it
        // counts as a failure here and in the other tests of this kind.
        return Run({"gsettings", "set", "org.gnome.desktop.interface", "color-scheme",
                    scheme == ColorScheme::Dark ? "prefer-dark" : "default"}) == 0;
    }

  protected:
    std::string CurrentDesktop() const override { return "GNOME"; }

  private:
    Environment CompositorEnvironment() const {
        Environment environment = FolderEnvironment();
        environment.emplace_back("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + folder_ + "/system-bus");
        environment.emplace_back("XDG_SESSION_TYPE", "wayland");
        environment.emplace_back("XDG_CURRENT_DESKTOP", "GNOME");
        environment.emplace_back("DISPLAY", std::nullopt);
        environment.emplace_back("WAYLAND_DISPLAY", std::nullopt);
        return environment;
    }

    // The order matters: the buses before gsettings and the shell, the settings before the shell
    // reads them, the bus names before the first screenshot, and the remote-desktop session before
    // the first key or motion.
    void Begin() {
        version_ = VersionOf({"gnome-shell", "--version"});
        // FolderEnvironment already gives this socket as the session bus, so whatever is started
        // with it from here on talks to this daemon.
        bus_ = StartBus(folder_ + "/bus", FolderEnvironment(), logs_ + "/session-bus.log");
        systemBus_ =
            StartBus(folder_ + "/system-bus", FolderEnvironment(), logs_ + "/system-bus.log");
        // Settings the shell reads at its start, in dconf on the private bus: no hot corner
        // (a pointer in the corner would open the overview), no animations (a screen
        // stands still at once), no screen lock or blanking, no notification banners
        // over the windows (a session as root gets one), no welcome tour, and fractional
        // scales offered (mutter's own default offers whole ones only; Debian 13's
        // mutter-common turns this on itself).
        const std::vector<std::vector<std::string>> settings = {
            {"org.gnome.desktop.interface", "enable-hot-corners", "false"},
            {"org.gnome.desktop.interface", "enable-animations", "false"},
            {"org.gnome.desktop.session", "idle-delay", "uint32 0"},
            {"org.gnome.desktop.screensaver", "lock-enabled", "false"},
            {"org.gnome.desktop.notifications", "show-banners", "false"},
            {"org.gnome.shell", "welcome-dialog-last-shown-version", "'999'"},
            {"org.gnome.mutter", "experimental-features", "['scale-monitor-framebuffer']"},
        };
        // gsettings needs the bus but no display, so it can run before there is a compositor. A
        // setting that cannot be made ends the start-up, since the later waits and pictures count
        // on it.
        for (const auto& s : settings) {
            if (Run({"gsettings", "set", s[0], s[1], s[2]}) != 0) {
                throw std::runtime_error("gsettings could not set " + s[0] + " " + s[1]);
            }
        }
        const std::string socket = "varrowin-gnome";
        ProcessOptions shell;
        // One virtual monitor takes the place of a real one; for a screen of 1280 by 800 the last
        // argument reads 1280x800. The fixed socket name cannot clash with another session,
        // because the runtime folder is private.
        shell.argv = {"gnome-shell",
                      "--headless",
                      "--wayland",
                      "--no-x11",
                      "--wayland-display=" + socket,
                      "--virtual-monitor",
                      std::to_string(options_.screen.width()) + "x" +
                          std::to_string(options_.screen.height())};
        shell.environment = CompositorEnvironment();
        shell.stdoutFile = logs_ + "/gnome-shell.log";
        shell.stderrFile = logs_ + "/gnome-shell.err";
        compositor_ = std::make_unique<Process>(shell);
        WaitForSocket(socket, "gnome-shell");

        client_ = std::make_unique<BusClient>("unix:path=" + folder_ + "/bus");
        // The names the shell lets take screenshots and list windows.
        client_->Own("org.gnome.Screenshot");
        client_->Own("org.freedesktop.impl.portal.desktop.gnome");
        if (!PollUntil(Scaled(seconds(30)),
                       [&] {
                           // The two names come up separately and both are needed: the first for
                           // Shot, the second for keys and the pointer. The shell's end also stops
                           // the wait, and the test after it tells the two outcomes apart.
                           return !compositor_->Running() ||
                                  (client_->HasOwner("org.gnome.Shell.Screenshot") &&
                                   client_->HasOwner("org.gnome.Mutter.RemoteDesktop"));
                       }) ||
            !compositor_->Running()) {
            throw std::runtime_error("gnome-shell did not offer its screenshots and input: " +
                                     ReadFile(logs_ + "/gnome-shell.err"));
        }
        // The shell owns its names before its start-up is done, and on a busy machine its
        // main loop may then be held up for many seconds: a screenshot it takes shows that
        // it answers, before a call that has to be answered within a limit.
        if (!PollUntil(Scaled(seconds(30)), [&] { return !Screen().isNull(); })) {
            throw std::runtime_error("gnome-shell gave no screenshot: " + lastFailure_);
        }
        // A remote-desktop session for keys and the pointer.
        GVariant* session = client_->Call(
            "org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
            "org.gnome.Mutter.RemoteDesktop", "CreateSession", nullptr, &lastFailure_);
        if (session == nullptr) {
            throw std::runtime_error("no remote-desktop session: " + lastFailure_);
        }
        const gchar* path = nullptr;
        g_variant_get(session, "(&o)", &path);
        // path points into the reply, so it is copied before the reply is released. A session_
        // that is not empty also tells End that there is something to stop.
        session_ = path;
        g_variant_unref(session);
        if (!client_->Invoke("org.gnome.Mutter.RemoteDesktop", session_.c_str(),
                             "org.gnome.Mutter.RemoteDesktop.Session", "Start", nullptr,
                             &lastFailure_)) {
            throw std::runtime_error("the remote-desktop session did not start: " + lastFailure_);
        }
        // The session's pointer comes into being with its first motion: a program that
        // started before would miss the first click's press. Into the top-left corner.
        Notify("NotifyPointerMotionRelative", g_variant_new("(dd)", -100000.0, -100000.0));
        // The shell starts in the overview; Escape leaves it, once it shows.
        if (options_.scale != 1 && !SetScale(options_.scale)) {
            throw std::runtime_error("gnome-shell refused the scale: " + lastFailure_);
        }
        // The still picture of the overview is kept for comparison. It is taken after the scale
        // was set, since a change of scale would alter the picture by itself.
        const std::optional<QImage> overview = WaitStill(Scaled(seconds(20)));
        if (!overview || !Key("Escape")) {
            throw std::runtime_error("gnome-shell's overview did not settle");
        }
        // Without this wait, the WaitStill below could be satisfied by the overview itself,
        // standing unchanged before Escape has taken effect. The result is not looked at; the
        // WaitStill below decides whether the start-up goes on.
        PollUntil(Scaled(seconds(5)), [&] {
            const QImage now = Screen();
            return !now.isNull() && now != *overview;
        });
        if (!WaitStill(Scaled(seconds(20)))) {
            throw std::runtime_error("gnome-shell's desktop did not settle");
        }
    }

    // This may be called after a failure at an early stage, so the client and the session are
    // tested first. The session is stopped while its connection still lives, the connection closes
    // before the bus it runs over, and the system bus outlasts the shell that uses it.
    void End() {
        if (client_ && !session_.empty()) {
            client_->Invoke("org.gnome.Mutter.RemoteDesktop", session_.c_str(),
                            "org.gnome.Mutter.RemoteDesktop.Session", "Stop", nullptr);
        }
        client_.reset();
        StopAll();
        Stop(systemBus_);
    }

    // Every event waits for the shell's reply before the next can be sent, so a motion followed by
    // a press arrives in that order. The error's text is kept for the exceptions that Begin
    // throws.
    bool Notify(const char* method, GVariant* parameters) {
        return client_->Invoke("org.gnome.Mutter.RemoteDesktop", session_.c_str(),
                               "org.gnome.Mutter.RemoteDesktop.Session", method, parameters,
                               &lastFailure_);
    }

    QImage Shot(const char* method, QRect area) {
        // Each shot gets a new number, so a picture cannot be mistaken for that of an earlier
        // shot.
        const std::string file = folder_ + "/screen-" + std::to_string(++shots_) + ".png";
        // The two methods take different arguments: cursor, flash and file for the whole screen,
        // or a rectangle, flash and file for an area. A null rectangle picks the first form, so it
        // has to come with the Screenshot method. With CURSORDEBUG set in the environment, the
        // pointer is drawn into whole-screen shots.
        GVariant* parameters =
            area.isNull()
                ? g_variant_new("(bbs)", getenv("CURSORDEBUG") ? TRUE : FALSE, FALSE, file.c_str())
                : g_variant_new("(iiiibs)", area.x(), area.y(), area.width(), area.height(), FALSE,
                                file.c_str());
        GVariant* reply =
            client_->Call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                          "org.gnome.Shell.Screenshot", method, parameters, &lastFailure_);
        if (reply == nullptr) {
            return {};
        }
        gboolean success = FALSE;
        const gchar* used = nullptr;
        // The shell writes the picture to a file and tells the path it used. That string is
        // borrowed from the reply, so the file is read and removed before the reply is released.
        g_variant_get(reply, "(b&s)", &success, &used);
        QImage screen;
        if (success != FALSE) {
            // GNOME, sway and Xfce pictures are all brought to this one pixel format, so a
            // comparison does not depend on how a picture was stored or grabbed.
            screen = QImage(QString::fromUtf8(used)).convertToFormat(QImage::Format_RGB32);
            fs::remove(used);
        }
        g_variant_unref(reply);
        return screen;
    }

    std::unique_ptr<Process> systemBus_;
    std::unique_ptr<BusClient> client_;
    std::string session_;
    std::string lastFailure_;
    int shots_ = 0;
};

// ---------------------------------------------------------------------------------
// Plasma

class PlasmaDesktop : public WaylandDesktop {
  public:
    PlasmaDesktop(const DesktopOptions& options) : WaylandDesktop(DesktopKind::Plasma, options) {
        try {
            Begin();
        } catch (...) {
            // The connection closes before kwin and the bus it runs over are stopped, as in the
            // destructor.
            client_.reset();
            StopAll();
            throw;
        }
    }
    ~PlasmaDesktop() override {
        client_.reset();
        StopAll();
    }

    // kwin's screenshot interface is an effect, which its QPainter compositing here does
    // not load.
    QImage Screen() override { return {}; }
    // KWin lists its windows to a script of its own, which prints them into its log.
    std::optional<std::vector<DesktopWindow>> Windows() override {
        // The log also holds what earlier scripts printed, so each call marks its lines with a
        // number of its own. The space that follows the token in the searches matters as well:
        // "varrowin-list-1 " does not match a line of varrowin-list-11.
        const std::string token = "varrowin-list-" + std::to_string(++scripts_);
        const std::string file = folder_ + "/" + token + ".js";
        // The stream is a temporary that closes at the end of this statement, so the whole script
        // is on disk before KWin is asked to load it. The line with "end" is printed after the
        // loop, which lets the reader tell a complete list, even an empty one, from one still
        // being written.
        std::ofstream(file)
            << "const list = workspace.windowList ? workspace.windowList() : "
               "workspace.clientList();\n"
               "for (const w of list) {\n"
               // KWin 5 has no client geometry; its buffer's is the client area of a
               // window that the compositor decorates.
               "  const g = w.clientGeometry || w.bufferGeometry || w.frameGeometry;\n"
               "  print('"
            << token
            << " ' + JSON.stringify({title: w.caption, appId: w.desktopFileName || "
               "w.resourceClass, x: g.x, y: g.y, width: g.width, height: g.height, "
               "modal: w.modal, active: w.active}));\n"
               "}\n"
               "print('"
            << token << " end');\n";
        GVariant* loaded =
            client_->Call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                          g_variant_new("(ss)", file.c_str(), token.c_str()));
        if (loaded == nullptr) {
            return std::nullopt;
        }
        g_variant_unref(loaded);
        // Loading only registers the script; this runs it. The result is not needed, because the
        // end line in the log shows whether it ran.
        client_->Invoke("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start", nullptr);
        const std::string log = logs_ + "/kwin.err";
        std::string text;
        const bool ended = PollUntil(
            Scaled(seconds(5)),
            [&] {
                text = ReadFile(log);
                return text.find(token + " end") != std::string::npos;
            },
            milliseconds(10));
        // This comes before the test of ended, so that a script that did not answer in time is
        // unloaded and its file removed as well.
        client_->Invoke("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                        g_variant_new("(s)", token.c_str()));
        fs::remove(file);
        if (!ended) {
            return std::nullopt;
        }
        std::vector<DesktopWindow> windows;
        for (std::size_t at = text.find(token + " {"); at != std::string::npos;
             at = text.find(token + " {", at + 1)) {
            // at is where the token starts, so its length and one space lead to the brace: with
            // varrowin-list-1 that is at + 16. JSON.stringify escapes line breaks inside a title,
            // so a record always ends with its line.
            const std::size_t start = at + token.size() + 1;
            const QJsonObject o =
                QJsonDocument::fromJson(
                    QByteArray::fromStdString(text.substr(start, text.find('\n', start) - start)))
                    .object();
            DesktopWindow w;
            w.title = o["title"].toString().toStdString();
            w.appId = o["appId"].toString().toStdString();
            w.rect = QRect(o["x"].toInt(), o["y"].toInt(), o["width"].toInt(), o["height"].toInt());
            // This marks the position as a real one. The GNOME class leaves the flag alone,
            // because it learns only sizes.
            w.placed = true;
            w.focused = o["active"].toBool();
            w.modal = o["modal"].toBool();
            windows.push_back(w);
        }
        return windows;
    }
    // Keys, clicks and a change of scale are not offered here; false tells the caller that nothing
    // was done.
    bool Key(const std::string&) override { return false; }
    bool Click(QPoint) override { return false; }
    bool SetScale(double) override { return false; }
    // Plasma's colour schemes are applied by its own tool, which writes kdeglobals for
    // Plasma's platform theme to read at a program's start.
    bool SetColorScheme(ColorScheme scheme) override {
        // The tool is looked for first, so a machine without it gives false with no attempt to
        // start it.
        return OnPath("plasma-apply-colorscheme") &&
               Run({"plasma-apply-colorscheme",
                    scheme == ColorScheme::Dark ? "BreezeDark" : "BreezeLight"}) == 0;
    }

    // KWin's own report of itself (version, compositing, outputs, windows) over D-Bus.
    std::string SupportInformation() override {
        GVariant* reply =
            client_->Call("org.kde.KWin", "/KWin", "org.kde.KWin", "supportInformation", nullptr);
        if (reply == nullptr) {
            return "";
        }
        const gchar* text = nullptr;
        g_variant_get(reply, "(&s)", &text);
        // The text belongs to the reply, so it is copied before the reply is released.
        std::string information = text;
        g_variant_unref(reply);
        return information;
    }

  protected:
    std::string CurrentDesktop() const override { return "KDE"; }

  private:
    void Begin() {
        // The copy is made first, because the version query and the session below both run it in
        // place of the installed program.
        const std::string kwin = KwinCopy(folder_);
        if (kwin.empty()) {
            throw std::runtime_error("kwin_wayland could not be copied");
        }
        version_ = VersionOf({kwin, "--version"}, FolderEnvironment());
        bus_ = StartBus(folder_ + "/bus", FolderEnvironment(), logs_ + "/session-bus.log");
        // KWin 6 takes an output's scale from its output configuration, which it makes for
        // an output it has not seen before with the scale it chooses from the output's
        // physical size, 1 for the virtual output (which has none): --scale alone is
        // overridden there. The configuration written first, with the scale asked for.
        WriteOutputConfiguration();
        const std::string socket = "varrowin-kwin";
        ProcessOptions run;
        // The scale is given in both ways: KWin 5 goes by --scale, and KWin 6 by the file just
        // written.
        run.argv = {kwin,
                    "--virtual",
                    "--width",
                    std::to_string(options_.screen.width()),
                    "--height",
                    std::to_string(options_.screen.height()),
                    "--scale",
                    std::to_string(options_.scale),
                    "--no-lockscreen",
                    "--no-global-shortcuts",
                    "--no-kactivities",
                    "--socket",
                    socket};
        // ProgramEnvironment would be wrong here: it names a Wayland display, which has no value
        // yet, and makes Qt a Wayland client, while kwin has to be the server. The machine's own
        // displays are removed below for the same reason.
        run.environment = FolderEnvironment();
        // QPainter compositing: no OpenGL, not even a software one.
        run.environment.emplace_back("KWIN_COMPOSE", "Q");
        run.environment.emplace_back("XDG_CURRENT_DESKTOP", "KDE");
        run.environment.emplace_back("XDG_SESSION_TYPE", "wayland");
        run.environment.emplace_back("DISPLAY", std::nullopt);
        run.environment.emplace_back("WAYLAND_DISPLAY", std::nullopt);
        run.environment.emplace_back("QT_QPA_PLATFORM", std::nullopt);
        // What its scripts print (Windows()).
        run.environment.emplace_back("QT_LOGGING_RULES", "kwin_scripting.debug=true");
        run.stdoutFile = logs_ + "/kwin.log";
        // Windows reads what its scripts print back from this file, so the two paths have to stay
        // the same.
        run.stderrFile = logs_ + "/kwin.err";
        compositor_ = std::make_unique<Process>(run);
        WaitForSocket(socket, "kwin_wayland");
        client_ = std::make_unique<BusClient>("unix:path=" + folder_ + "/bus");
        // The Wayland socket may exist before kwin has taken its bus name, and Windows and
        // SupportInformation both send their calls to that name.
        if (!PollUntil(
                Scaled(seconds(30)),
                [&] { return !compositor_->Running() || client_->HasOwner("org.kde.KWin"); }) ||
            !compositor_->Running()) {
            throw std::runtime_error("kwin_wayland did not come onto its bus: " +
                                     ReadFile(logs_ + "/kwin.err"));
        }
    }

    // kwinoutputconfig.json, as KWin 6 writes it for its virtual output, at the scale of
    // the options (KWin 5 reads no such file).
    void WriteOutputConfiguration() const {
        const QJsonObject output{{"connectorName", "Virtual-0"},
                                 {"mode", QJsonObject{{"width", options_.screen.width()},
                                                      {"height", options_.screen.height()},
                                                      {"refreshRate", 60000}}},
                                 {"scale", options_.scale},
                                 {"transform", "Normal"}};
        // outputIndex counts within the list of outputs, so 0 is the one entry made above; it is
        // put at the origin.
        const QJsonObject place{{"enabled", true},
                                {"outputIndex", 0},
                                {"position", QJsonObject{{"x", 0}, {"y", 0}}},
                                {"priority", 0}};
        const QJsonArray configuration{
            QJsonObject{{"name", "outputs"}, {"data", QJsonArray{output}}},
            QJsonObject{{"name", "setups"},
                        {"data", QJsonArray{QJsonObject{{"lidClosed", false},
                                                        {"outputs", QJsonArray{place}}}}}}};
        // The config folder was made by the base constructor and is given to kwin as
        // XDG_CONFIG_HOME. The temporary stream closes with this statement, so the file is
        // complete before kwin starts.
        std::ofstream(folder_ + "/config/kwinoutputconfig.json")
            << QJsonDocument(configuration).toJson().toStdString();
    }

    std::unique_ptr<BusClient> client_;
    int scripts_ = 0;
};

// ---------------------------------------------------------------------------------
// sway

class SwayDesktop : public WaylandDesktop {
  public:
    SwayDesktop(const DesktopOptions& options) : WaylandDesktop(DesktopKind::Sway, options) {
        try {
            Begin();
        } catch (...) {
            // The waiting wtype is a client of sway, so it is ended before the compositor.
            Stop(keyboard_);
            StopAll();
            throw;
        }
    }
    ~SwayDesktop() override {
        Stop(keyboard_);
        StopAll();
    }

    QImage Screen() override { return ScreenArea({}); }
    QImage ScreenArea(QRect area) override {
        // One name is enough, because the picture is read into memory and the file removed before
        // the call returns.
        const std::string file = folder_ + "/screen.png";
        std::vector<std::string> argv = {"grim"};
        if (!area.isNull()) {
            // grim's region is in logical pixels; the screen's are device pixels.
            const double s = scale_;
            // The corner is cut to whole numbers and the size rounded up. At scale 1.5 an area of
            // 200 x 100 at 150,75 is asked for as "100,50 134x67", so the picture can come back
            // slightly larger than the area.
            argv.insert(
                argv.end(),
                {"-g", std::to_string(static_cast<int>(area.x() / s)) + "," +
                           std::to_string(static_cast<int>(area.y() / s)) + " " +
                           std::to_string(static_cast<int>(std::ceil(area.width() / s))) + "x" +
                           std::to_string(static_cast<int>(std::ceil(area.height() / s)))});
        }
        argv.push_back(file);
        if (Run(argv) != 0) {
            return {};
        }
        QImage screen = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
        fs::remove(file);
        return screen;
    }

    std::optional<std::vector<DesktopWindow>> Windows() override {
        std::string tree;
        if (Message({"-t", "get_tree"}, &tree) != 0) {
            return std::nullopt;
        }
        std::vector<DesktopWindow> windows;
        // This is a std::function because the lambda has to call itself by name. The walk goes
        // from the root through outputs and workspaces, which have neither key and are only passed
        // through. A window has app_id, or window_properties when it comes from X11.
        const std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
            if (node.contains("app_id") || node.contains("window_properties")) {
                DesktopWindow w;
                w.title = node["name"].toString().toStdString();
                w.appId = node["app_id"].toString().toStdString();
                const QJsonObject r = node["rect"].toObject();
                const QJsonObject inner = node["window_rect"].toObject();
                // window_rect is relative to the container's rect and leaves out its decoration. A
                // container at 100,50 with its content at 2,27 gives a window at 102,77 with the
                // content's size.
                w.rect =
                    QRect(r["x"].toInt() + inner["x"].toInt(), r["y"].toInt() + inner["y"].toInt(),
                          inner["width"].toInt(), inner["height"].toInt());
                w.placed = true;
                w.focused = node["focused"].toBool();
                windows.push_back(w);
            }
            // Tiled and floating children are in separate lists. Without the second, the windows
            // that the windowsAtCorner rule makes floating would be missed.
            for (const char* children : {"nodes", "floating_nodes"}) {
                for (const auto& child : node[children].toArray()) {
                    walk(child.toObject());
                }
            }
        };
        walk(QJsonDocument::fromJson(QByteArray::fromStdString(tree)).object());
        return windows;
    }

    bool Key(const std::string& keysym) override { return Run({"wtype", "-k", keysym}) == 0; }
    // The headless backend gives the seat no pointer, and a pointer made by a client
    // (wlrctl's virtual pointer) lasts only as long as that client: a program would see
    // it come and go around each click.
    bool Click(QPoint) override { return false; }
    bool SetScale(double scale) override {
        if (Message({"output", "*", "scale", std::to_string(scale)}) != 0) {
            return false;
        }
        // The new value is kept only after sway accepted it, because ScreenArea divides by it to
        // get from device pixels to logical ones.
        scale_ = scale;
        return true;
    }
    // sway has no colour scheme of its own.
    bool SetColorScheme(ColorScheme) override { return false; }

  protected:
    std::string CurrentDesktop() const override { return "sway"; }

  private:
    // swaymsg with the arguments; its exit code.
    std::optional<int> Message(std::vector<std::string> arguments, std::string* out = nullptr) {
        // The socket has to be given by -s, since FolderEnvironment takes SWAYSOCK out of the
        // environment.
        arguments.insert(arguments.begin(), {"swaymsg", "-s", ipc_});
        return Run(arguments, out);
    }

    void Begin() {
        version_ = VersionOf({"sway", "--version"});
        bus_ = StartBus(folder_ + "/bus", FolderEnvironment(), logs_ + "/session-bus.log");
        scale_ = options_.scale;
        const std::string config = folder_ + "/config/sway/config";
        fs::create_directories(fs::path(config).parent_path());
        {
            // The stream lives in a block of its own, so that it is closed and the whole file
            // written before sway reads it.
            std::ofstream file(config);
            file << "xwayland disable\n"
                 << "output * resolution " << options_.screen.width() << "x"
                 << options_.screen.height() << " scale " << options_.scale << "\n"
                 << "output * background #dce3ea solid_color\n";
            // With no borders and each window moved to the corner, a window's content starts at
            // 0,0 of the screen, and a test knows beforehand where it is in a picture.
            if (options_.windowsAtCorner) {
                file << "default_border none\ndefault_floating_border none\n"
                     << "for_window [title=\".*\"] floating enable, move position 0 0\n";
            }
        }
        ProcessOptions run;
        run.argv = {"sway", "--config", config};
        run.environment = FolderEnvironment();
        // The headless backend opens no real screen, and pixman draws in software, so sway can run
        // on a machine without graphics hardware.
        run.environment.emplace_back("WLR_BACKENDS", "headless");
        run.environment.emplace_back("WLR_RENDERER", "pixman");
        run.environment.emplace_back("WLR_LIBINPUT_NO_DEVICES", "1");
        run.environment.emplace_back("XDG_CURRENT_DESKTOP", "sway");
        run.environment.emplace_back("DISPLAY", std::nullopt);
        run.environment.emplace_back("WAYLAND_DISPLAY", std::nullopt);
        run.environment.emplace_back("SWAYSOCK", std::nullopt);
        run.stdoutFile = logs_ + "/sway.log";
        run.stderrFile = logs_ + "/sway.err";
        compositor_ = std::make_unique<Process>(run);
        // sway names its socket (wayland-1 ...) and its IPC socket itself, in the private
        // runtime folder.
        const fs::path run_folder = fs::path(folder_) / "run";
        // Finds a socket by the start and end of its name; an empty suffix accepts any ending. The
        // is_socket test keeps out wayland-1.lock, a plain file that lies beside wayland-1 and
        // begins the same way.
        auto find = [&](const std::string& prefix, const std::string& suffix) {
            for (const auto& entry : fs::directory_iterator(run_folder)) {
                std::string name = entry.path().filename().string();
                if (name.rfind(prefix, 0) == 0 && name.size() >= suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                    entry.is_socket()) {
                    return name;
                }
            }
            return std::string();
        };
        std::string wayland, ipc;
        if (!PollUntil(Scaled(seconds(30)),
                       [&] {
                           // Both names are looked up again on every round, since one socket may
                           // appear before the other. The wait ends when both are there or sway
                           // has ended.
                           wayland = find("wayland-", "");
                           ipc = find("sway-ipc.", ".sock");
                           return !compositor_->Running() || (!wayland.empty() && !ipc.empty());
                       }) ||
            !compositor_->Running()) {
            throw std::runtime_error("sway did not start: " + ReadFile(logs_ + "/sway.err"));
        }
        // From here on ProgramEnvironment leads to this display. The waiting wtype and the first
        // run of grim below already depend on it, so it cannot be set later.
        socket_ = wayland;
        ipc_ = (run_folder / ipc).string();
        // The headless seat has a keyboard only while a virtual one exists; one made for
        // each key by wtype comes and goes before a program has bound it. One that waits
        // the whole session keeps the seat's keyboard there.
        ProcessOptions keyboard;
        keyboard.argv = {"wtype", "-s", "86400000"};
        keyboard.environment = ProgramEnvironment();
        keyboard_ = std::make_unique<Process>(keyboard);
        // A first picture shows that sway draws and that grim reaches it, before a test depends on
        // either.
        if (!PollUntil(Scaled(seconds(20)), [&] { return !Screen().isNull(); })) {
            throw std::runtime_error("grim could not take sway's screen: " +
                                     ReadFile(logs_ + "/sway.err"));
        }
    }

    std::string ipc_;
    double scale_ = 1;
    std::unique_ptr<Process> keyboard_;
};

// ---------------------------------------------------------------------------------
// Xfce

class XfceDesktop : public Desktop {
  public:
    XfceDesktop(const DesktopOptions& options) : Desktop(DesktopKind::Xfce, options) {
        try {
            Begin();
        } catch (...) {
            End();
            throw;
        }
    }
    ~XfceDesktop() override { End(); }

    bool Wayland() const override { return false; }
    int CompositorPid() const override { return wm_ ? wm_->Pid() : -1; }
    // There is a session to refer to only once Begin has made x_, and the reference must not be
    // used after the desktop is gone.
    XSession& Session() { return *x_; }
    Environment ProgramEnvironment() const override {
        Environment environment = FolderEnvironment();
        // The X session's changes are added to the folder's, so this may be called only once x_
        // exists. Begin therefore starts the bus, which comes earlier, with FolderEnvironment
        // alone.
        for (const auto& change : x_->ProgramEnvironment()) {
            environment.push_back(change);
        }
        environment.emplace_back("XDG_SESSION_TYPE", "x11");
        environment.emplace_back("XDG_CURRENT_DESKTOP", "XFCE");
        return environment;
    }

    QImage Screen() override { return x_->X().GrabScreen().convertToFormat(QImage::Format_RGB32); }
    QImage ScreenArea(QRect area) override { return Screen().copy(area); }

    std::optional<std::vector<DesktopWindow>> Windows() override {
        XDisplay& x = x_->X();
        Display* display = x.Handle();
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The window manager keeps its list of windows in this property of the root window. At
        // most 1024 items of 32 bits are read, so at most 1024 windows. A missing property still
        // gives Success, with count 0 and format 0, and so an empty list and not nullopt.
        if (XGetWindowProperty(display, x.Root(), XInternAtom(display, "_NET_CLIENT_LIST", False),
                               0, 1024, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) != Success) {
            return std::nullopt;
        }
        std::vector<DesktopWindow> windows;
        // Xlib hands 32-bit items over as an array of long, which takes 8 bytes each on 64-bit
        // Linux; read as 4-byte integers they would give wrong window numbers. The loop's test of
        // format makes sure that the data has this shape.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        const Window focus = x.Focus();
        for (unsigned long i = 0; i < count && format == 32; ++i) {
            DesktopWindow w;
            // _NET_WM_NAME holds UTF-8 text and is preferred; WM_NAME is the older property. A
            // window with neither gets an empty title.
            w.title =
                x.Text(ids[i], "_NET_WM_NAME").value_or(x.Text(ids[i], "WM_NAME").value_or(""));
            XClassHint hint{};
            if (XGetClassHint(display, ids[i], &hint) != 0) {
                w.appId = hint.res_class != nullptr ? hint.res_class : "";
                // Xlib allocated both strings for this call. They are freed only after res_class
                // has been copied into appId.
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
            w.rect = x.Geometry(ids[i]);
            w.placed = true;
            const std::vector<std::string> state = x.Atoms(ids[i], "_NET_WM_STATE");
            w.modal = std::find(state.begin(), state.end(), "_NET_WM_STATE_MODAL") != state.end();
            w.focused = focus == ids[i];
            windows.push_back(w);
        }
        if (data != nullptr) {
            XFree(data);
        }
        return windows;
    }

    bool Key(const std::string& keysym) override {
        x_->X().Key(keysym);
        x_->X().Sync();
        return true;
    }
    bool Click(QPoint at) override {
        x_->X().MoveToScreen(at);
        x_->X().Click();
        x_->X().Sync();
        return true;
    }
    // X11 programs read the scale (Xft.dpi) at their start: it is set from the options
    // before any starts.
    bool SetScale(double) override { return false; }
    // Xfce 4.20 has no light-or-dark setting that Qt reads.
    bool SetColorScheme(ColorScheme) override { return false; }

  private:
    // The X server comes before everything that needs a display, the version query of xfwm4
    // included. The resources are set before the first of those programs starts, since they are
    // read only then.
    void Begin() {
        bus_ = StartBus(folder_ + "/bus", FolderEnvironment(), logs_ + "/session-bus.log");
        XSessionOptions x;
        x.screen = options_.screen;
        x.noReset = true;
        x_ = std::make_unique<XSession>(x);
        if (options_.scale != 1) {
            // 96 dots per inch stand for scale 1, so 1.25 gives 120 and 1.5 gives 144. lround
            // makes it a whole number.
            x_->X().SetResources("Xft.dpi:\t" + std::to_string(std::lround(96 * options_.scale)) +
                                 "\n");
        }
        version_ = VersionOf({"xfwm4", "--version"}, ProgramEnvironment());
        ProcessOptions wm;
        wm.argv = {"xfwm4", "--replace"};
        wm.environment = ProgramEnvironment();
        wm.stdoutFile = logs_ + "/xfwm4.log";
        wm.stderrFile = logs_ + "/xfwm4.err";
        wm_ = std::make_unique<Process>(wm);
        // A window manager sets this property on the root window when it has taken over the
        // screen, so its presence shows that windows will be managed from now on.
        if (!PollUntil(Scaled(seconds(30)),
                       [&] {
                           return !wm_->Running() ||
                                  x_->X().HasProperty(x_->X().Root(), "_NET_SUPPORTING_WM_CHECK");
                       }) ||
            !wm_->Running()) {
            throw std::runtime_error("xfwm4 did not start: " + ReadFile(logs_ + "/xfwm4.err"));
        }
    }
    void End() {
        // The window manager goes before the X session it is connected to, and the bus goes last.
        // Each may be null after an early failure.
        Stop(wm_);
        x_.reset();
        Stop(bus_);
    }

    std::unique_ptr<Process> bus_;
    std::unique_ptr<XSession> x_;
    std::unique_ptr<Process> wm_;
};

}  // namespace

// ---------------------------------------------------------------------------------
// Desktop

std::string NameOf(DesktopKind kind) {
    switch (kind) {
        case DesktopKind::Gnome:
            return "GNOME";
        case DesktopKind::Plasma:
            return "Plasma";
        case DesktopKind::Sway:
            return "sway";
        case DesktopKind::Xfce:
            return "Xfce";
    }
    // A value outside the enumeration ends up here; the named kinds have all returned above.
    return "?";
}

// An empty result means that the desktop can be tried here; any other is the reason why not,
// worded for a reader. The cheap checks come first: files on PATH, and only then a run of the
// program to ask its version.
std::string Desktop::Unavailable(DesktopKind kind) {
    struct Need {
        std::vector<std::string> programs;
        int minimum;  // major * 1000 + minor
    };
    Need need;
    switch (kind) {
        case DesktopKind::Gnome:
            // The headless backend with a virtual monitor, and color-scheme (42).
            need = {{"gnome-shell", "gsettings", "dbus-daemon"}, 43000};
            break;
        case DesktopKind::Plasma:
            // 5027 is version 5.27 in the form that VersionNumber gives.
            need = {{"kwin_wayland", "wayland-info", "dbus-daemon"}, 5027};
            break;
        case DesktopKind::Sway:
            // wlroots' pixman renderer (0.15, sway 1.7).
            need = {{"sway", "swaymsg", "grim", "wtype", "dbus-daemon"}, 1007};
            break;
        case DesktopKind::Xfce:
            need = {{"xfwm4", "Xvfb", "dbus-daemon"}, 4018};
            break;
    }
    for (const std::string& program : need.programs) {
        if (!OnPath(program)) {
            return program + " is not installed";
        }
    }
    if (kind == DesktopKind::Xfce) {
        // xfwm4 tells its version only on a display; the package's is the same.
        return "";
    }
    const std::string version = InstalledVersion(kind);
    // A version that could not be read is 0 and falls below the minimum, so it is refused too. In
    // this form sway 1.10 (1010) is above 1.7 (1007), where a comparison as decimal numbers would
    // turn the two round.
    if (VersionNumber(version) < need.minimum) {
        return NameOf(kind) + ": \"" + version + "\" is older than the harness drives";
    }
    // sway before 1.8 refuses to start as root ("Unable to drop root").
    if (kind == DesktopKind::Sway && geteuid() == 0 && VersionNumber(version) < 1008) {
        return "\"" + version + "\" refuses to run as root, as this suite runs here";
    }
    return "";
}

std::string Desktop::InstalledVersion(DesktopKind kind) {
    switch (kind) {
        case DesktopKind::Gnome:
            return VersionOf({"gnome-shell", "--version"});
        case DesktopKind::Sway:
            return VersionOf({"sway", "--version"});
        case DesktopKind::Plasma: {
            // There is no desktop object at this point whose folder could hold the copy of kwin.
            // The call makes a folder of its own and removes it once the version is read.
            char folder[] = "/tmp/varrowin-kwin-XXXXXX";
            if (mkdtemp(folder) == nullptr) {
                return "";
            }
            const std::string kwin = KwinCopy(folder);
            std::string version = kwin.empty() ? "" : VersionOf({kwin, "--version"});
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            return version;
        }
        case DesktopKind::Xfce:
            return "";
    }
    return "";
}

// The constructors do the whole start-up, so the returned object is ready for use. A failure comes
// out as the constructor's exception, after the processes it had started were ended.
std::unique_ptr<Desktop> Desktop::Start(DesktopKind kind, const DesktopOptions& options) {
    switch (kind) {
        case DesktopKind::Gnome:
            return std::make_unique<GnomeDesktop>(options);
        case DesktopKind::Plasma:
            return std::make_unique<PlasmaDesktop>(options);
        case DesktopKind::Sway:
            return std::make_unique<SwayDesktop>(options);
        case DesktopKind::Xfce:
            return std::make_unique<XfceDesktop>(options);
    }
    throw std::invalid_argument("no such desktop");
}

Desktop::Desktop(DesktopKind kind, const DesktopOptions& options) : kind_(kind), options_(options) {
    // Short, for the sockets in it.
    char folder[] = "/tmp/varrowin-desk-XXXXXX";
    // mkdtemp replaces the X's in place and makes the folder with access for its owner alone, so
    // each desktop gets one of its own.
    if (mkdtemp(folder) == nullptr) {
        throw std::runtime_error("Desktop: no folder");
    }
    folder_ = folder;
    // Without a log folder the logs lie in the desktop's own folder and are removed with it, so a
    // test that wants to read them afterwards has to name one.
    logs_ = options.logFolder.empty() ? folder_ : options.logFolder;
    // FolderEnvironment hands these out as the home and XDG folders, so programs keep their
    // settings and data apart from those of the user who runs the tests.
    for (const char* sub : {"home", "run", "config", "data", "cache"}) {
        fs::create_directories(fs::path(folder_) / sub);
    }
    // The XDG rules want a runtime folder that its owner alone can enter, and programs may warn
    // about or refuse any other.
    fs::permissions(fs::path(folder_) / "run", fs::perms::owner_all, fs::perm_options::replace);
    // The game's desktop entry and icons, as an install puts them, so that a shell ties
    // its window to its name and icon.
    const fs::path data = fs::path(folder_) / "data";
    fs::create_directories(data / "applications");
    std::istringstream lines(
        ReadFile(VARROWIN_SOURCE_DIR "/packaging/org.example.varrowin.desktop"));
    std::ofstream entry(data / "applications/org.example.varrowin.desktop");
    for (std::string line; std::getline(lines, line);) {
        // The search is held to position 0, so a line such as TryExec= is left as it is. With the
        // program /tmp/build/game the line becomes Exec=/tmp/build/game; with no program given the
        // entry is copied unchanged.
        if (!options.program.empty() && line.rfind("Exec=", 0) == 0) {
            line = "Exec=" + options.program;
        }
        entry << line << "\n";
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string side = std::to_string(size);
        std::string square = side;
        square += "x";
        square += side;
        const fs::path apps = data / "icons/hicolor" / square / "apps";
        fs::create_directories(apps);
        // The size is in the folder's name and in the source's, as with 48x48 and varrowin-48.png,
        // while the target has the same name in each folder, which is how an icon theme tells
        // sizes apart. A missing source throws.
        fs::copy_file(VARROWIN_SOURCE_DIR "/resources/icon/varrowin-" + side + ".png",
                      apps / "org.example.varrowin.png");
    }
}

Desktop::~Desktop() {
    std::error_code ignored;
    // The derived destructor has run by now, so the processes that used the folder were stopped
    // first. The error_code form keeps a failed removal from throwing out of a destructor.
    fs::remove_all(folder_, ignored);
}

Environment Desktop::FolderEnvironment() const {
    const fs::path f(folder_);
    // A nullopt takes the variable away. The bus address is the socket that each Begin gives to
    // StartBus. GSETTINGS_BACKEND goes so that gsettings uses its default store, and the
    // accessibility address so that a program does not reach the bus of the session the tests run
    // in.
    Environment environment = {{"HOME", (f / "home").string()},
                               {"XDG_RUNTIME_DIR", (f / "run").string()},
                               {"XDG_CONFIG_HOME", (f / "config").string()},
                               {"XDG_DATA_HOME", (f / "data").string()},
                               {"XDG_CACHE_HOME", (f / "cache").string()},
                               {"XDG_DATA_DIRS", "/usr/local/share:/usr/share"},
                               {"XDG_CONFIG_DIRS", "/etc/xdg"},
                               {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder_ + "/bus"},
                               {"GSETTINGS_BACKEND", std::nullopt},
                               {"AT_SPI_BUS_ADDRESS", std::nullopt},
                               {"SWAYSOCK", std::nullopt},
                               {"XDG_SESSION_DESKTOP", std::nullopt}};
    return WithoutUserSettings(environment);
}

std::optional<int> Desktop::Run(const std::vector<std::string>& argv, std::string* out,
                                milliseconds limit) const {
    ProcessOptions run;
    run.argv = argv;
    // The derived class supplies this, so a tool sees the same display and bus as the program
    // under test.
    run.environment = ProgramEnvironment();
    // The name is the same for every call in this process, so two calls that want output must not
    // overlap on one desktop.
    const std::string file = folder_ + "/out-" + std::to_string(getpid()) + ".txt";
    if (out != nullptr) {
        run.stdoutFile = file;
    }
    const std::optional<int> code = RunToExit(run, Scaled(limit));
    // The output is read whatever the exit code was, so out holds what was printed even after a
    // failure. The return value is what tells success.
    if (out != nullptr) {
        *out = ReadFile(file);
        fs::remove(file);
    }
    return code;
}

std::string Desktop::WaylandInfo() const {
    std::string out;
    // An X11 desktop and a failed run both give an empty string, so a caller cannot tell the two
    // apart by it.
    if (!Wayland() || Run({"wayland-info"}, &out) != 0) {
        return "";
    }
    return out;
}

QImage Desktop::ScreenArea(QRect area) {
    const QImage screen = Screen();
    // This serves desktops that do not grab an area themselves: the whole screen is taken and cut.
    // A null picture is passed on, so a failed grab can still be recognised.
    return screen.isNull() ? screen : screen.copy(area);
}

std::optional<QImage> Desktop::WaitStill(milliseconds limit) {
    // The limit is used as given, so callers stretch it with Scaled themselves, while
    // WaitForWindow does that for them.
    return WaitUnchanged(limit, milliseconds(100), [&] { return Screen(); });
}

std::optional<DesktopWindow> Desktop::WaitForWindow(const std::string& title, milliseconds limit) {
    std::optional<DesktopWindow> found;
    PollUntil(Scaled(limit), [&] {
        const auto windows = Windows();
        // A listing that failed counts as an empty one and is tried again on the next round. The
        // title has to match exactly, and of several windows with that title the first in the
        // desktop's order is returned.
        for (const DesktopWindow& w : windows.value_or(std::vector<DesktopWindow>{})) {
            if (w.title == title) {
                found = w;
                return true;
            }
        }
        return false;
    });
    return found;
}

XSession* XSessionOf(Desktop& desktop) {
    // XfceDesktop is known only inside this source, so this is how a test gets at its X session.
    // Other desktops give null. The session stays owned by the desktop, and the pointer must not
    // be used after it.
    auto* xfce = dynamic_cast<XfceDesktop*>(&desktop);
    return xfce != nullptr ? &xfce->Session() : nullptr;
}

}  // namespace e2e
