// End-to-end harness: kwin_wayland headless.
#include "testkit/KwinSession.h"

#include <signal.h>

#include <filesystem>
#include <stdexcept>

#include "testkit/Poll.h"
#include "testkit/Session.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {
// The folder that the session's programs take as XDG_RUNTIME_DIR.
std::string RuntimeFolder(const SessionBus& bus) {
    return (fs::path(bus.Folder()) / "run").string();
}
}  // namespace

// Runs the real binary instead of searching the path for it, so a kwin that is present but refuses
// to start also counts as unavailable.
bool KwinSession::Available() {
    ProcessOptions version;
    version.argv = {"kwin_wayland", "--version"};
    try {
        return RunToExit(version, Scaled(std::chrono::seconds(10))) == 0;
    } catch (const std::runtime_error&) {
        return false;  // not installed, or not to be started here
    }
}

KwinSession::KwinSession(const std::string& logFolder) {
    bus_ = std::make_unique<SessionBus>(Environment{}, logFolder + "/bus.log");
    // The name ends in the last part of the bus folder's path: a folder /tmp/abc gives
    // varrowin-kwin-abc. The wait below and ProgramEnvironment() rely on the same name.
    socket_ = "varrowin-kwin-" + fs::path(bus_->Folder()).filename().string();
    ProcessOptions kwin;
    kwin.argv = {"kwin_wayland",
                 "--virtual",
                 "--width",
                 "1280",
                 "--height",
                 "800",
                 "--no-lockscreen",
                 "--no-global-shortcuts",
                 "--no-kactivities",
                 "--socket",
                 socket_};
    kwin.environment = bus_->ClientEnvironment();
    // QPainter compositing: no GPU is there, and none is wanted.
    kwin.environment.emplace_back("KWIN_COMPOSE", "Q");
    kwin.environment.emplace_back("DISPLAY", std::nullopt);
    kwin.environment.emplace_back("WAYLAND_DISPLAY", std::nullopt);
    kwin.stdoutFile = logFolder + "/kwin.log";
    kwin.stderrFile = logFolder + "/kwin.err";
    kwin_ = std::make_unique<Process>(kwin);
    // The wait ends at the socket or at kwin's exit, so a failed start is reported at once instead
    // of after the full time. Running() is asked again because either may have ended it, and a
    // socket left by a dead kwin is no session.
    if (!PollUntil(Scaled(std::chrono::seconds(20)),
                   [&] {
                       return fs::exists(fs::path(RuntimeFolder(*bus_)) / socket_) ||
                              !kwin_->Running();
                   }) ||
        !kwin_->Running()) {
        // Copied first, as the text is asked of the Process that the next line destroys.
        const std::string log = kwin_->Stderr();
        kwin_.reset();
        bus_.reset();
        throw std::runtime_error("kwin_wayland did not start: " + log);
    }
}

KwinSession::~KwinSession() {
    // The constructor throws unless kwin_ is set, so no null check is needed. The bus goes last,
    // so that kwin still has it while shutting down.
    kwin_->Signal(SIGTERM);
    kwin_->ExitWithin(Scaled(std::chrono::seconds(5)));
    kwin_.reset();
    bus_.reset();
}

Environment KwinSession::ProgramEnvironment() const {
    // The entries below are added after WithoutUserSettings() and so do not pass through it.
    Environment environment = WithoutUserSettings(bus_->ClientEnvironment());
    environment.emplace_back("WAYLAND_DISPLAY", socket_);
    environment.emplace_back("DISPLAY", std::nullopt);
    environment.emplace_back("QT_QPA_PLATFORM", "wayland");
    return environment;
}

}  // namespace e2e
