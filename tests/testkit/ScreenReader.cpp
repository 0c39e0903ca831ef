// End-to-end harness: Orca and the services it speaks through.
#include "tests/testkit/ScreenReader.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/testkit/Poll.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Whether an Orca of this user runs already (Orca refuses a second one for the same user,
// whatever its session): a process named "orca", as Orca names itself, owned by us.
bool AnotherOrcaRuns() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        struct stat info {};
        if (stat(entry.path().c_str(), &info) != 0 || info.st_uid != getuid()) {
            continue;
        }
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "orca") {
            return true;
        }
    }
    return false;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

void Stop(std::unique_ptr<Process>& process) {
    if (process) {
        process->Signal(SIGTERM);
        process->ExitWithin(Scaled(std::chrono::seconds(5)));
        process.reset();
    }
}

// Orca writes its debug file through a buffer that reaches the disk only at exit; this
// runs Orca with that one file opened line-buffered, so that a test can read it as it
// grows. Its arguments: the debug file, then Orca's own.
constexpr const char* kOrcaLauncher = R"(import builtins, runpy, shutil, sys
debug_file = sys.argv[1]
_open = builtins.open
def line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == debug_file and buffering == -1:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = line_buffered
sys.argv = ["orca", "--debug-file=" + debug_file] + sys.argv[2:]
runpy.run_path(shutil.which("orca"), run_name="__main__")
)";

}  // namespace

ScreenReader::ScreenReader(XSession& session, const std::string& folder)
    : folder_(folder),
      bus_(std::make_unique<SessionBus>(session.ProgramEnvironment(), folder + "/dbus.txt")) {
    try {
        Start(session);
    } catch (...) {
        Stop(orca_);
        Stop(speech_);
        throw;
    }
}

void ScreenReader::Start(XSession& session) {
    const fs::path runtime = bus_->Folder();
    const fs::path home = runtime / "home";
    // No sound card: whatever plays sound plays it into ALSA's null device.
    Write(home / ".asoundrc", "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");

    // speech-dispatcher: its generic module with one voice (without one the module does
    // not load, and Orca starts a speech-dispatcher of its own), writing each utterance
    // as a line of speech.txt.
    const fs::path config = runtime / "config" / "speech-dispatcher";
    const fs::path speech = fs::path(folder_) / "speech.txt";
    Write(speech, "");
    const std::string logs = "LogDir \"" + folder_ + "/speechd\"\n";
    Write(config / "speechd.conf", logs + R"(LogLevel 3
AudioOutputMethod "alsa"
AddModule "generic" "sd_generic" "generic.conf"
DefaultModule generic
DefaultLanguage "en"
)");
    // One line per utterance: the text is split only at a character the game never says.
    const std::string synth =
        R"(GenericExecuteSynth "printf '%s\\n' \'$DATA\' >> )" + speech.string() + "\"\n";
    Write(config / "modules" / "generic.conf", synth + R"(GenericDelimiters "~"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "default"
)");
    fs::create_directories(fs::path(folder_) / "speechd");

    Environment environment = bus_->ClientEnvironment();
    for (const auto& entry : session.ProgramEnvironment()) {
        environment.push_back(entry);
    }

    ProcessOptions dispatcher;
    dispatcher.argv = {"speech-dispatcher", "--run-single", "--timeout", "0"};
    dispatcher.environment = environment;
    dispatcher.stderrFile = folder_ + "/speechd/stderr.txt";
    speech_ = std::make_unique<Process>(dispatcher);
    const fs::path socket = runtime / "run" / "speech-dispatcher" / "speechd.sock";
    if (!PollUntil(Scaled(std::chrono::seconds(10)), [&] { return fs::exists(socket); })) {
        throw std::runtime_error("speech-dispatcher did not start: " + speech_->Stderr());
    }

    // Orca allows one Orca a user: another suite run by the same user may hold it. Wait
    // for that one to end, and start again if the two started at the same moment.
    const std::string debug = folder_ + "/orca.txt";
    ProcessOptions orca;
    orca.argv = {"/usr/bin/python3", "-c", kOrcaLauncher, debug};  // Orca's own Python
    orca.environment = environment;
    orca.stdoutFile = folder_ + "/orca-stdout.txt";
    orca.stderrFile = folder_ + "/orca-stderr.txt";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        PollUntil(
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUp -
                                                                  std::chrono::steady_clock::now()),
            [] { return !AnotherOrcaRuns(); }, std::chrono::milliseconds(200));
        fs::remove(debug);
        orca_ = std::make_unique<Process>(orca);
        const auto onOrEnded = [&] {
            return ReadFile(debug).find("Screen reader on.") != std::string::npos ||
                   !orca_->Running();
        };
        if (PollUntil(Scaled(std::chrono::seconds(20)), onOrEnded) && orca_->Running()) {
            return;
        }
        const std::string said = ReadFile(folder_ + "/orca-stdout.txt") + orca_->Stderr();
        const bool refused = said.find("Another screen reader") != std::string::npos;
        if (!refused || std::chrono::steady_clock::now() >= giveUp) {
            throw std::runtime_error("Orca did not start: " + said);
        }
    }
}

ScreenReader::~ScreenReader() {
    Stop(orca_);
    Stop(speech_);
}

Environment ScreenReader::ProgramEnvironment() const {
    return bus_->ProgramEnvironment();
}

std::vector<std::string> ScreenReader::Spoken() const {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(folder_ + "/speech.txt"));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::uintmax_t ScreenReader::Activity() const {
    std::error_code ignored;
    const std::uintmax_t said = fs::file_size(fs::path(folder_) / "speech.txt", ignored);
    const std::uintmax_t logged = fs::file_size(fs::path(folder_) / "orca.txt", ignored);
    return (said == static_cast<std::uintmax_t>(-1) ? 0 : said) +
           (logged == static_cast<std::uintmax_t>(-1) ? 0 : logged);
}

std::vector<std::string> ScreenReader::SpokenAfter(std::size_t mark,
                                                   std::chrono::milliseconds quiet,
                                                   std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + Scaled(limit);
    std::uintmax_t activity = Activity();
    auto changed = std::chrono::steady_clock::now();
    auto idleFor = Scaled(quiet);
    while (std::chrono::steady_clock::now() < deadline &&
           std::chrono::steady_clock::now() - changed < idleFor) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::uintmax_t now = Activity();
        if (now != activity) {
            activity = now;
            changed = std::chrono::steady_clock::now();
            idleFor = Scaled(quiet);
        }
    }
    std::vector<std::string> lines = Spoken();
    if (mark >= lines.size()) {
        return {};
    }
    return {lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end()};
}

AccessibleView ScreenReader::View(const std::string& program) const {
    return AccessibleView(*bus_, program, folder_);
}

bool ScreenReader::WaitFor(std::size_t mark, const std::string& text,
                           std::chrono::milliseconds limit) const {
    const std::vector<std::string> wanted = Normalised({text});
    const std::string looked = wanted.empty() ? text : wanted.front();
    return PollUntil(Scaled(limit), [&] {
        std::vector<std::string> lines = Spoken();
        lines.erase(lines.begin(),
                    lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())));
        const std::vector<std::string> said = Normalised(lines);
        return std::any_of(said.begin(), said.end(), [&](const std::string& line) {
            return line.find(looked) != std::string::npos;
        });
    });
}

std::vector<std::string> Normalised(const std::vector<std::string>& utterances) {
    // Roles that Orca 48 says as an utterance of their own before the object's text.
    static const std::vector<std::string> kRolesAlone = {"notification"};
    // Keys whose names Orca echoes as it takes them for a command of its own.
    static const std::vector<std::string> kKeyEchoes = {"insert"};
    // Roles that ATK names otherwise than AT-SPI: (ATK's, AT-SPI's).
    static const std::vector<std::pair<std::string, std::string>> kRoleNames = {
        {"statusbar", "status bar"}};
    // Roles that Orca 43 and 48 say after a window's name and Orca 51 no longer does.
    static const std::vector<std::string> kRolesAfterName = {" frame"};
    const auto in = [](const std::vector<std::string>& words, const std::string& line) {
        return std::find(words.begin(), words.end(), line) != words.end();
    };
    std::vector<std::string> lines;
    bool joinNext = false;
    for (std::string line : utterances) {
        if (in(kKeyEchoes, line)) {
            continue;
        }
        if (!line.empty() && line.back() == '.') {
            line.pop_back();
        }
        for (const auto& [atk, atspi] : kRoleNames) {
            if (line == atk) {
                line = atspi;
            }
        }
        for (const std::string& role : kRolesAfterName) {
            if (line.size() > role.size() && line.ends_with(role)) {
                line.erase(line.size() - role.size());
            }
        }
        if (joinNext) {
            lines.back() += " " + line;
        } else {
            lines.push_back(line);
        }
        joinNext = in(kRolesAlone, line);
    }
    return lines;
}

}  // namespace e2e
