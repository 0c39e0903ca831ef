// End-to-end harness: child processes, on QProcess.
#include "tests/testkit/Process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The parent's environment with the changes applied in order.
QProcessEnvironment ChildEnvironment(const Environment& changes) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : changes) {
        if (value) {
            environment.insert(Q(name), Q(*value));
        } else {
            environment.remove(Q(name));
        }
    }
    return environment;
}

// QProcess's waits take whole milliseconds as an int; -1 waits without end.
int Milliseconds(std::chrono::milliseconds limit) {
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(limit.count(), 0, INT_MAX));
}

// A path whose file name holds ".so" at its end or before a version ("libGL.so.1").
bool IsSharedObject(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    for (auto at = name.find(".so"); at != std::string::npos; at = name.find(".so", at + 1)) {
        if (at + 3 == name.size() || name[at + 3] == '.') {
            return true;
        }
    }
    return false;
}

}  // namespace

Process::Process(const ProcessOptions& options)
    : process_(std::make_unique<QProcess>()), stderrFile_(options.stderrFile) {
    if (options.argv.empty()) {
        throw std::runtime_error("Process: no program given");
    }
    QStringList arguments;
    for (auto arg = options.argv.begin() + 1; arg != options.argv.end(); ++arg) {
        arguments << Q(*arg);
    }
    process_->setProgram(Q(options.argv[0]));
    process_->setArguments(arguments);
    process_->setProcessEnvironment(ChildEnvironment(options.environment));
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(options.stdoutFile.empty() ? QProcess::nullDevice()
                                                               : Q(options.stdoutFile));
    process_->setStandardErrorFile(options.stderrFile.empty() ? QProcess::nullDevice()
                                                              : Q(options.stderrFile));
    process_->setWorkingDirectory(Q(options.workingDirectory));
    // The child ends with the test that started it, however that ends; if the test ended
    // before the signal was set, the child is an orphan already and ends at once. This
    // runs in the child between fork and exec: nothing here allocates or locks.
    const pid_t parent = getpid();
    process_->setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
    });
    process_->start();
    if (!process_->waitForStarted(-1)) {
        std::string what = options.argv[0];
        if (!options.workingDirectory.empty()) {
            what += " in " + options.workingDirectory;
        }
        for (const std::string* file : {&options.stdoutFile, &options.stderrFile}) {
            if (!file->empty()) {
                what += ", writing " + *file;
            }
        }
        throw std::runtime_error("cannot start " + what + ": " +
                                 process_->errorString().toStdString());
    }
    pid_ = static_cast<int>(process_->processId());
}

Process::~Process() {
    if (!Ended(std::chrono::milliseconds(0))) {
        process_->kill();
        Ended(std::chrono::milliseconds(-1));
    }
}

bool Process::Ended(std::chrono::milliseconds limit) {
    if (exit_) {
        return true;
    }
    // A QProcess learns of its child's end only in a wait (there is no event loop), and
    // a wait on one that has ended says false: the state tells.
    if (process_->state() != QProcess::NotRunning) {
        process_->waitForFinished(limit.count() < 0 ? -1 : Milliseconds(limit));
    }
    if (process_->state() != QProcess::NotRunning) {
        return false;
    }
    // A crashed program's exit code is the signal's number.
    signalled_ = process_->exitStatus() == QProcess::CrashExit;
    exit_ = signalled_ ? 128 + process_->exitCode() : process_->exitCode();
    return true;
}

bool Process::Running() {
    return !Ended(std::chrono::milliseconds(0));
}

std::optional<int> Process::ExitWithin(std::chrono::milliseconds limit) {
    if (Ended(limit)) {
        return exit_;
    }
    process_->kill();
    Ended(std::chrono::milliseconds(-1));
    return std::nullopt;
}

void Process::Signal(int signal) {
    if (Running()) {
        kill(pid_, signal);
    }
}

std::string Process::Stderr() const {
    return stderrFile_.empty() ? std::string() : ReadFile(stderrFile_);
}

std::optional<int> RunToExit(const ProcessOptions& options, std::chrono::milliseconds limit) {
    Process process(options);
    return process.ExitWithin(limit);
}

std::vector<std::string> MappedFiles(int pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> result;
    std::string line;
    while (std::getline(maps, line)) {
        // address perms offset dev inode path; the path is absent for anonymous maps
        // and bracketed for the kernel's ([heap], [stack], [vdso]).
        std::istringstream fields(line);
        std::string address, perms, offset, device, inode;
        fields >> address >> perms >> offset >> device >> inode;
        std::string path;
        std::getline(fields >> std::ws, path);
        if (path.empty() || path[0] != '/') {
            continue;
        }
        if (std::find(result.begin(), result.end(), path) == result.end()) {
            result.push_back(path);
        }
    }
    return result;
}

std::vector<std::string> MappedObjects(int pid) {
    std::vector<std::string> result = MappedFiles(pid);
    std::erase_if(result, [](const std::string& path) { return !IsSharedObject(path); });
    return result;
}

std::chrono::nanoseconds CpuTime(int pid) {
    std::chrono::nanoseconds total{0};
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        long long ns = 0;
        std::ifstream(task.path() / "schedstat") >> ns;
        total += std::chrono::nanoseconds(ns);
    }
    return total;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace e2e
