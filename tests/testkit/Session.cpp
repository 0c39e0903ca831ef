// End-to-end harness: the display servers.
#include "tests/testkit/Session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/testkit/Poll.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Stops a server politely, so that it removes its socket and lock file.
void Stop(std::unique_ptr<Process>& server) {
    // Leaves the pointer empty, so a second call, or one for a server that never started, does
    // nothing.
    if (server) {
        server->Signal(SIGTERM);
        server->ExitWithin(std::chrono::seconds(5));
        server.reset();
    }
}

}  // namespace

// Only appends: the caller's own entries keep their place at the front of the list. An entry with
// std::nullopt stands for a variable that the program must not have, which is different from an
// empty value.
Environment WithoutUserSettings(Environment environment) {
    // The C.UTF-8 locale, whatever the user's: the program speaks English (a test that
    // wants another language names it by LANGUAGE), with a UTF-8 character set.
    environment.emplace_back("LC_ALL", "C.UTF-8");
    // LC_ALL already outranks LC_MESSAGES and LANG, but LANGUAGE is a separate list of message
    // languages that it does not replace, so it has to be taken out by name.
    for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LANG"}) {
        environment.emplace_back(name, std::nullopt);
    }
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING",
          "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_STYLE_OVERRIDE",
          "QT_QPA_PLATFORMTHEME", "QT_XCB_GL_INTEGRATION", "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION",
          "GDK_GL", "GDK_BACKEND", "GDK_SCALE", "GTK_THEME"}) {
        environment.emplace_back(name, std::nullopt);
    }
    return environment;
}

// ---------------------------------------------------------------------------------
// X11

XSession::XSession(const XSessionOptions& options) {
    // Xvfb writes the display number it chose to the pipe once it listens.
    int pipe[2] = {-1, -1};
    // Both ends start as close-on-exec, so that the reading end stays with the harness; only the
    // writing end is opened up again for the server.
    if (pipe2(pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("XSession: no pipe");
    }
    fcntl(pipe[1], F_SETFD, 0);  // the server inherits the writing end
    ProcessOptions server;
    server.argv = {"Xvfb",
                   "-displayfd",
                   std::to_string(pipe[1]),
                   "-screen",
                   "0",
                   std::to_string(options.screen.width()) + "x" +
                       std::to_string(options.screen.height()) + "x24",
                   "-nolisten",
                   "tcp"};
    if (options.noReset) {
        server.argv.emplace_back("-noreset");
    }
    // The pipe's ends are plain numbers that no destructor closes, so a failed start has to close
    // both before the exception goes on.
    try {
        server_ = std::make_unique<Process>(server);
    } catch (...) {
        close(pipe[0]);
        close(pipe[1]);
        throw;
    }
    // Without this the harness would hold a writing end itself, and a server that dies early would
    // never show as end of file: the loop below would sit out its whole 20 s.
    close(pipe[1]);
    std::string number;
    pollfd ready{pipe[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The number may come in pieces, and only the newline proves it complete: "1" and then "2\n"
    // make display 12, not 1. The short poll brings the loop back to its deadline about every 100
    // ms while nothing arrives.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (poll(&ready, 1, 100) <= 0) {
            continue;
        }
        char buffer[16];
        const ssize_t n = read(pipe[0], buffer, sizeof buffer);
        // Zero means that the server has closed its end without finishing the line, so waiting
        // longer is pointless.
        if (n <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipe[0]);
    if (number.find('\n') == std::string::npos) {
        Stop(server_);
        throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + number.substr(0, number.find('\n'));
    // Has to come before the window manager's start, which is watched through this connection.
    x_ = std::make_unique<XDisplay>(name_);

    if (options.windowManager) {
        ProcessOptions wm;
        wm.argv = {"openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"};
        wm.environment = ProgramEnvironment();
        if (!options.logFolder.empty()) {
            wm.stderrFile = options.logFolder + "/openbox.log";
        }
        windowManager_ = std::make_unique<Process>(wm);
        // A window manager announces itself by this property of the root window. Returning earlier
        // would let a test open windows that nobody manages yet.
        if (!PollUntil(std::chrono::seconds(20),
                       [&] { return x_->HasProperty(x_->Root(), "_NET_SUPPORTING_WM_CHECK"); })) {
            throw std::runtime_error("openbox did not start");
        }
    }
}

// Clients go before the server: the window manager, if there is one, then the harness's own
// connection, which is thus closed while the other side still answers.
XSession::~XSession() {
    if (windowManager_) {
        windowManager_->Signal(SIGTERM);
        windowManager_->ExitWithin(std::chrono::seconds(5));
    }
    x_.reset();
    Stop(server_);
}

// The server gets no chance to tidy up after SIGKILL. name_ stays, so ProgramEnvironment() goes on
// naming the dead display.
void XSession::KillServer() {
    windowManager_.reset();  // killed with the server's end anyway
    x_.reset();
    server_->Signal(SIGKILL);
    server_->ExitWithin(std::chrono::seconds(5));
}

Environment XSession::ProgramEnvironment() const {
    return WithoutUserSettings(
        {{"DISPLAY", name_}, {"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", std::nullopt}});
}

// ---------------------------------------------------------------------------------
// Wayland

WestonSession::WestonSession(const WestonOptions& options) {
    // mkdtemp writes the name it picked over the X's, so the string has to be writable and holds
    // the real folder afterwards.
    std::string pattern = (fs::temp_directory_path() / "varrowin-weston-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("WestonSession: no runtime folder");
    }
    runtime_ = pattern;
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    // The folder's unique ending makes the socket's name unique too: varrowin-weston-Ab12Cd gives
    // varrowin-varrowin-weston-Ab12Cd.
    socket_ = "varrowin-" + fs::path(runtime_).filename().string();

    // Without a log folder the logs share the runtime folder and are deleted with it.
    const std::string logs = options.logFolder.empty() ? runtime_ : options.logFolder;
    // No animations: a window fading in would show its pixels dimmed until the fade
    // ends, and the headless backend draws the fade only as often as something else
    // changes.
    const std::string ini = logs + "/weston.ini";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // weston starts.
    std::ofstream(ini) << "[shell]\nanimation=none\nclose-animation=none\n"
                          "startup-animation=none\nfocus-animation=none\n";
    ProcessOptions weston;
    weston.argv = {"weston",
                   "--backend=headless-backend.so",
                   "--use-pixman",
                   "--socket=" + socket_,
                   "--width=" + std::to_string(options.screen.width()),
                   "--height=" + std::to_string(options.screen.height()),
                   "--idle-time=0",
                   "--debug",
                   "--config=" + ini};
    weston.environment = {{"XDG_RUNTIME_DIR", runtime_}, {"DISPLAY", std::nullopt}};
    weston.stdoutFile = logs + "/weston.log";
    weston.stderrFile = logs + "/weston.err";
    weston_ = std::make_unique<Process>(weston);
    if (!PollUntil(std::chrono::seconds(20),
                   [&] { return fs::exists(fs::path(runtime_) / socket_); })) {
        // Read before the folder is removed, since the log may lie in it. The destructor does not
        // run when a constructor throws, so the clean-up is done here.
        const std::string log = ReadFile(logs + "/weston.err");
        Stop(weston_);
        fs::remove_all(runtime_);
        throw std::runtime_error("weston did not start: " + log);
    }
    // Ready once its desktop shell has drawn the background, which it does as a client of
    // its own, some time after the socket is there (on a busy machine, after the first
    // window of a test): the screen has no black at its corner any more.
    if (!PollUntil(Scaled(std::chrono::seconds(20)), [&] {
            // A failed screenshot counts as not ready and is tried again. Screen() has cut the
            // panel off, so this corner is the first pixel below it.
            const QImage screen = Screen();
            return !screen.isNull() && screen.pixel(0, 0) != qRgb(0, 0, 0);
        })) {
        const std::string log = ReadFile(logs + "/weston.err");
        Stop(weston_);
        fs::remove_all(runtime_);
        throw std::runtime_error("weston's desktop shell drew no background: " + log);
    }
}

// Weston ends before its folder goes, because its socket lives there. The error code keeps
// remove_all from throwing out of a destructor.
WestonSession::~WestonSession() {
    Stop(weston_);
    std::error_code ignored;
    fs::remove_all(runtime_, ignored);
}

void WestonSession::KillServer() {
    weston_->Signal(SIGKILL);
    weston_->ExitWithin(std::chrono::seconds(5));
}

Environment WestonSession::ProgramEnvironment() const {
    // The socket's name is relative, and clients look it up in XDG_RUNTIME_DIR, so the two belong
    // together.
    return WithoutUserSettings({{"XDG_RUNTIME_DIR", runtime_},
                                {"WAYLAND_DISPLAY", socket_},
                                {"DISPLAY", std::nullopt},
                                {"QT_QPA_PLATFORM", "wayland"}});
}

// Takes the picture by running a program that leaves a file in its working folder, the runtime
// folder here. Older pictures are removed first, so that exactly one match afterwards must be the
// new one.
QImage WestonSession::Screen() {
    auto shots = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(runtime_)) {
            if (entry.path().filename().string().rfind("wayland-screenshot-", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    };
    for (const fs::path& old : shots()) {
        fs::remove(old);
    }
    ProcessOptions shooter;
    shooter.argv = {"weston-screenshooter"};
    shooter.environment = ProgramEnvironment();
    shooter.workingDirectory = runtime_;
    if (RunToExit(shooter, std::chrono::seconds(10)) != 0) {
        return {};
    }
    const std::vector<fs::path> found = shots();
    if (found.size() != 1) {
        return {};
    }
    QImage screen(QString::fromStdString(found.front().string()));
    // The pixels are in memory by now; deleting before the null check also clears away a file that
    // could not be read.
    fs::remove(found.front());
    if (screen.isNull()) {
        return {};
    }
    // A screen of 800x600 comes back as 800x560, its row 0 being the compositor's row 40.
    return screen.copy(0, kPanelHeight, screen.width(), screen.height() - kPanelHeight)
        .convertToFormat(QImage::Format_RGB32);
}

std::optional<QImage> WestonSession::WaitStill(std::chrono::milliseconds limit) {
    return WaitUnchanged(limit, std::chrono::milliseconds(100), [&] { return Screen(); });
}

std::optional<std::chrono::system_clock::time_point> WestonLogTime(const std::string& line) {
    // Positions in "[2026-12-18 17:01:17.824]": the date and time fill 1 to 19, the point is at
    // 20, the milliseconds are 21 to 23. The length check keeps the indexing below in range.
    if (line.size() < 25 || line[0] != '[' || line[20] != '.') {
        return std::nullopt;
    }
    std::tm local{};
    std::istringstream stamp(line.substr(1, 19));
    stamp >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    if (stamp.fail()) {
        return std::nullopt;
    }
    // Lets mktime work out whether summer time applies; the zero from the initialiser would claim
    // that it does not and shift summer stamps by an hour.
    local.tm_isdst = -1;
    int ms = 0;
    // std::get_time knows no fractions, so the digits are added up by hand: 8, 82, 824.
    for (int i = 21; i < 24; ++i) {
        if (line[i] < '0' || line[i] > '9') {
            return std::nullopt;
        }
        ms = ms * 10 + (line[i] - '0');
    }
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) +
           std::chrono::milliseconds(ms);
}

std::string ProtocolRequest(const std::string& line) {
    std::size_t start = std::string::npos;
    for (const char* marker : {" -> ", " rq "}) {
        const std::size_t at = line.find(marker);
        // The earlier marker wins, so a " rq " inside an argument of a client's request does not
        // cut that request short.
        if (at != std::string::npos && at < start) {
            start = at + std::strlen(marker);
        }
    }
    if (start == std::string::npos) {
        return "";
    }
    // An object is "interface@id" in every form but libwayland's newer one,
    // "interface#id"; a '#' inside a quoted argument stays as it is.
    std::string request = line.substr(start);
    // Only a '#' outside quotes, between a name's character and a digit, is an id: xdg_toplevel#16
    // becomes xdg_toplevel@16. An escaped quote does not end an argument. The casts matter because
    // the character tests are undefined for negative values, which UTF-8 bytes can be.
    bool quoted = false;
    for (std::size_t i = 0; i < request.size(); ++i) {
        const char c = request[i];
        if (c == '"' && (i == 0 || request[i - 1] != '\\')) {
            quoted = !quoted;
        } else if (c == '#' && !quoted && i > 0 && i + 1 < request.size() &&
                   (std::isalnum(static_cast<unsigned char>(request[i - 1])) != 0 ||
                    request[i - 1] == '_') &&
                   std::isdigit(static_cast<unsigned char>(request[i + 1])) != 0) {
            request[i] = '@';
        }
    }
    return request;
}

// Keeps the log's order and drops lines without a request, so logs written in different forms can
// be compared as text.
std::string ProtocolRequests(const std::string& log) {
    std::istringstream lines(log);
    std::string requests;
    for (std::string line; std::getline(lines, line);) {
        std::string request = ProtocolRequest(line);
        if (!request.empty()) {
            requests += request + "\n";
        }
    }
    return requests;
}

}  // namespace e2e
