// End-to-end harness: sway headless, its scale and its screenshots.
#include "testkit/SwaySession.h"

#include <stdlib.h>

#include <QString>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "testkit/Poll.h"
#include "testkit/Session.h"

namespace fs = std::filesystem;

namespace e2e {

namespace {
// The first file in the folder whose name starts with `prefix` and does not end with
// `.lock`; empty when there is none.
std::string FileStartingWith(const std::string& folder, const std::string& prefix,
                             const std::string& suffix) {
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        // The size test comes before the subtraction, which would wrap around for a name shorter
        // than the suffix. With the prefix "wayland-", the name wayland-1 is taken and
        // wayland-1.lock passed over.
        if (name.rfind(prefix, 0) == 0 && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            !name.ends_with(".lock")) {
            return name;
        }
    }
    return "";
}
}  // namespace

// Gets the text by sending sway's standard output to a temporary file and reading it back once the
// process has ended.
std::optional<std::string> SwaySession::Version() {
    ProcessOptions ask;
    ask.argv = {"sway", "--version"};
    const std::string out = (fs::temp_directory_path() / "varrowin-sway-version.txt").string();
    ask.stdoutFile = out;
    std::optional<int> code;
    try {
        code = RunToExit(ask, std::chrono::seconds(10));
    } catch (const std::runtime_error&) {
        return std::nullopt;  // no sway
    }
    // Read and removed before the exit code is looked at, so that a failed run leaves no file
    // behind either.
    std::string version = ReadFile(out);
    fs::remove(out);
    // An empty `code` compares unequal to 0 as well, so only a known exit code of 0 gets past
    // this.
    if (code != 0) {
        return std::nullopt;
    }
    while (!version.empty() && (version.back() == '\n' || version.back() == ' ')) {
        version.pop_back();
    }
    return version;
}

// Makes a runtime folder, writes sway's configuration there, starts sway and waits until it
// answers a command. A throw from here means that the destructor does not run, so the failure path
// below has to clean up by itself.
SwaySession::SwaySession(const SwayOptions& options) {
    std::string pattern = (fs::temp_directory_path() / "varrowin-sway-XXXXXX").string();
    // mkdtemp writes the folder's real name over the six X's in place, so `pattern` is the path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("SwaySession: no runtime folder");
    }
    runtime_ = pattern;
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    const std::string logs = options.logFolder.empty() ? runtime_ : options.logFolder;
    const std::string config = runtime_ + "/config";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // sway reads it. Windows float without borders at 0,0, so at scale 1 a pixel of a window has
    // the same coordinates in a screenshot.
    std::ofstream(config) << "output HEADLESS-1 mode " << options.screen.width() << "x"
                          << options.screen.height() << " position 0 0 bg #3a6ea5 solid_color\n"
                          << "default_border none\ndefault_floating_border none\n"
                          << "for_window [title=\".*\"] floating enable, move position 0 0\n"
                          << "focus_follows_mouse no\n";
    ProcessOptions sway;
    sway.argv = {"sway", "--config", config};
    // The headless backend needs no monitor, pixman draws on the CPU, and WLR_LIBINPUT_NO_DEVICES
    // lets wlroots start without input devices.
    sway.environment = {{"XDG_RUNTIME_DIR", runtime_}, {"WLR_BACKENDS", "headless"},
                        {"WLR_RENDERER", "pixman"},    {"WLR_LIBINPUT_NO_DEVICES", "1"},
                        {"DISPLAY", std::nullopt},     {"WAYLAND_DISPLAY", std::nullopt},
                        {"SWAYSOCK", std::nullopt}};
    sway.stderrFile = logs + "/sway.log";
    sway_ = std::make_unique<Process>(sway);
    // Each look fills in both names anew. Message() needs ipc_, so it runs only once both are
    // found; its "nop" changes nothing but succeeds only when sway really answers, which a socket
    // file alone does not show.
    if (!PollUntil(std::chrono::seconds(20), [&] {
            socket_ = FileStartingWith(runtime_, "wayland-", "");
            ipc_ = FileStartingWith(runtime_, "sway-ipc.", ".sock");
            return !socket_.empty() && !ipc_.empty() && Message("nop");
        })) {
        // Read before the folder is removed, because without a log folder in the options the log
        // lies inside it.
        const std::string log = ReadFile(logs + "/sway.log");
        sway_.reset();
        fs::remove_all(runtime_);
        throw std::runtime_error("sway did not start: " + log.substr(0, 2000));
    }
}

SwaySession::~SwaySession() {
    // sway ends before its runtime folder goes, since its sockets are in there.
    if (sway_) {
        sway_->Signal(SIGTERM);
        sway_->ExitWithin(std::chrono::seconds(5));
        sway_.reset();
    }
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(runtime_, ignored);
}

Environment SwaySession::ProgramEnvironment() const {
    // socket_ is a bare file name, which Wayland clients look up in XDG_RUNTIME_DIR, so the two
    // entries belong together.
    return WithoutUserSettings({{"XDG_RUNTIME_DIR", runtime_},
                                {"WAYLAND_DISPLAY", socket_},
                                {"DISPLAY", std::nullopt},
                                {"QT_QPA_PLATFORM", "wayland"}});
}

// Splits the command at white space into separate arguments, which swaymsg joins again with single
// spaces; runs of spaces are therefore not kept. Waits for swaymsg to exit, and an exit code other
// than 0 gives false.
bool SwaySession::Message(const std::string& command) {
    ProcessOptions message;
    message.argv = {"swaymsg", "-s", runtime_ + "/" + ipc_};
    std::istringstream words(command);
    for (std::string word; words >> word;) {
        message.argv.push_back(word);
    }
    message.environment = {{"XDG_RUNTIME_DIR", runtime_}};
    return RunToExit(message, std::chrono::seconds(10)) == 0;
}

bool SwaySession::SetScale(double scale) {
    char value[32];
    // %g drops trailing zeros and keeps six significant digits: 1.5 becomes "1.5" and 2.0 becomes
    // "2".
    std::snprintf(value, sizeof value, "%g", scale);
    return Message(std::string("output HEADLESS-1 scale ") + value);
}

// Has grim, a Wayland client of this sway, write a PNG into the runtime folder and loads it. The
// result is a null image when grim fails or the file cannot be read, so callers have to check for
// that.
QImage SwaySession::Screen() {
    const std::string path = runtime_ + "/screen.png";
    ProcessOptions grim;
    grim.argv = {"grim", "-t", "png", path};
    grim.environment = ProgramEnvironment();
    if (RunToExit(grim, std::chrono::seconds(10)) != 0) {
        return {};
    }
    QImage screen(QString::fromStdString(path));
    fs::remove(path);
    // Whatever format the PNG was loaded in, callers get 32-bit pixels without transparency.
    return screen.isNull() ? screen : screen.convertToFormat(QImage::Format_RGB32);
}

}  // namespace e2e
