// End-to-end harness: a private session bus.
#include "tests/testkit/SessionBus.h"

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "tests/testkit/Poll.h"

namespace e2e {

namespace fs = std::filesystem;

// Makes a temporary folder, runs a dbus-daemon that listens on a socket in it, and hands out the
// environment that leads programs to that bus. The constructor sets the folder and address first,
// because ClientEnvironment() builds its entries from them and the daemon itself is started with
// those entries. StartAccessibilityBus() uses the same environment to run two dbus-send calls, the
// second on the address that the first one printed. The destructor ends the daemon before it
// deletes the folder.
SessionBus::SessionBus(const Environment& environment, const std::string& logFile) {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/varrowin-bus-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        throw std::runtime_error("SessionBus: no folder");
    }
    folder_ = folder;
    address_ = "unix:path=" + folder_ + "/bus";
    const fs::path run = fs::path(folder_) / "run";
    fs::create_directories(run);
    // A runtime folder must belong to its user alone, while create_directories leaves the mode to
    // the umask.
    fs::permissions(run, fs::perms::owner_all);
    fs::create_directories(fs::path(folder_) / "home");

    ProcessOptions daemon;
    daemon.argv = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_};
    daemon.environment = ClientEnvironment();
    daemon.environment.insert(daemon.environment.end(), environment.begin(), environment.end());
    daemon.stderrFile = logFile;
    try {
        daemon_ = std::make_unique<Process>(daemon);
        // The wait also ends when the daemon dies, so a bad start fails at once; the second
        // Running() tells the two outcomes apart.
        if (!PollUntil(Scaled(std::chrono::seconds(10)),
                       [&] { return fs::exists(folder_ + "/bus") || !daemon_->Running(); }) ||
            !daemon_->Running()) {
            throw std::runtime_error("the session bus did not start: " + daemon_->Stderr());
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the daemon and the folder are
        // cleaned up here.
        daemon_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        throw;
    }
}

SessionBus::~SessionBus() {
    daemon_->Signal(SIGTERM);
    daemon_->ExitWithin(Scaled(std::chrono::seconds(5)));
    daemon_.reset();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void SessionBus::StartAccessibilityBus() const {
    // The bus's launcher, then the registry on the bus it gives, each activated by a call.
    ProcessOptions call;
    call.environment = ClientEnvironment();
    call.stdoutFile = folder_ + "/a11y-bus.txt";
    call.argv = {"dbus-send",           "--session",     "--print-reply=literal",
                 "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"};
    const auto limit = Scaled(std::chrono::seconds(10));
    std::string address;
    if (RunToExit(call, limit) == 0) {
        address = ReadFile(call.stdoutFile);
        // For a blank reply the first erase runs from 0 to npos and empties the string; the second
        // then erases from npos + 1, which is 0.
        address.erase(0, address.find_first_not_of(" \n"));
        address.erase(address.find_last_not_of(" \n") + 1);
    }
    call.argv = {"dbus-send",
                 "--bus=" + address,
                 "--print-reply",
                 "--dest=org.a11y.atspi.Registry",
                 "/org/a11y/atspi/accessible/root",
                 "org.freedesktop.DBus.Properties.Get",
                 "string:org.a11y.atspi.Accessible",
                 "string:Name"};
    // An empty address fails before the second call is run.
    if (address.empty() || RunToExit(call, limit) != 0) {
        throw std::runtime_error("the accessibility bus did not start: " + address);
    }
}

Environment SessionBus::ClientEnvironment() const {
    const fs::path f(folder_);
    return {{"HOME", (f / "home").string()},
            {"XDG_RUNTIME_DIR", (f / "run").string()},
            {"XDG_CONFIG_HOME", (f / "config").string()},
            {"XDG_DATA_HOME", (f / "data").string()},
            {"XDG_CACHE_HOME", (f / "cache").string()},
            {"DBUS_SESSION_BUS_ADDRESS", address_},
            {"AT_SPI_BUS_ADDRESS", std::nullopt},
            {"NO_AT_BRIDGE", std::nullopt},
            {"PYTHONDONTWRITEBYTECODE", "1"}};
}

Environment SessionBus::ProgramEnvironment() const {
    Environment environment = ClientEnvironment();
    environment.emplace_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    return environment;
}

}  // namespace e2e
