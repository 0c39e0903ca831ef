// End-to-end harness: child processes.
#include "harness/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// The parent's environment with the changes applied, as "NAME=value" strings.
std::vector<std::string> ChildEnvironment(const Environment& changes) {
    std::map<std::string, std::string> values;
    // The map sorts by name, so the inherited order is kept separately.
    std::vector<std::string> order;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string name = entry.substr(0, eq);
        // When a name occurs twice in the inherited environment, the first entry wins.
        if (values.emplace(name, entry.substr(eq + 1)).second) {
            order.push_back(name);
        }
    }
    for (const auto& [name, value] : changes) {
        if (!value) {
            values.erase(name);
        } else if (values.insert_or_assign(name, *value).second) {
            order.push_back(name);
        }
    }
    std::vector<std::string> result;
    for (const std::string& name : order) {
        const auto it = values.find(name);
        if (it != values.end()) {
            result.push_back(name + "=" + it->second);
            // A variable removed and then set again stands twice in the order list. Erasing it
            // once written keeps it from appearing twice in the result.
            values.erase(it);
        }
    }
    return result;
}

// The pointers refer into the given strings, which must stay alive and unchanged until the exec.
// The closing null is the end mark that exec expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    result.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d) : fd(d) {}
    ~Descriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// A path whose file name holds ".so" at its end or before a version ("libGL.so.1").
bool IsSharedObject(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    // The search goes on after a ".so" inside a word: in "foo.sound.so" the first is followed by
    // "u", and the second, at the end, matches.
    for (auto at = name.find(".so"); at != std::string::npos; at = name.find(".so", at + 1)) {
        if (at + 3 == name.size() || name[at + 3] == '.') {
            return true;
        }
    }
    return false;
}

}  // namespace

Process::Process(const ProcessOptions& options) : stderrFile_(options.stderrFile) {
    if (options.argv.empty()) {
        throw std::runtime_error("Process: no program given");
    }
    // Arguments and environment are built before the fork, so the child has no memory to allocate
    // between fork and exec.
    std::vector<std::string> args = options.argv;
    std::vector<std::string> env = ChildEnvironment(options.environment);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    // Everything the child needs is opened here, so that a missing folder is reported
    // as such; the child only moves the descriptors into place.
    auto open = [&](const std::string& path, int flags) {
        // Close-on-exec drops these descriptors from the started program; the copies that dup2
        // makes as 0, 1 and 2 do not inherit the flag and stay open.
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot open " + path + " for " + args[0] + ": " +
                                     std::strerror(errno));
        }
        return fd;
    };
    const Descriptor in(open("/dev/null", O_RDONLY));
    const Descriptor out(open(options.stdoutFile.empty() ? "/dev/null" : options.stdoutFile,
                              O_WRONLY | O_CREAT | O_TRUNC));
    const Descriptor err(open(options.stderrFile.empty() ? "/dev/null" : options.stderrFile,
                              O_WRONLY | O_CREAT | O_TRUNC));
    // The child reports a failed exec through this pipe, which closes on a good one.
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) {
        throw std::runtime_error("Process: no pipe");
    }
    // Taken before the fork for the child to compare with. If the parent died before prctl took
    // effect, no signal would come, but getppid would already differ.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The child ends with the test that started it, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        dup2(in.fd, STDIN_FILENO);
        dup2(out.fd, STDOUT_FILENO);
        dup2(err.fd, STDERR_FILENO);
        int failure = 0;
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
            failure = errno;
        } else {
            // Returns only on failure. The working directory is already changed, so a relative
            // program path containing a slash is resolved from there.
            execvpe(argp[0], argp.data(), envp.data());
            failure = errno;
        }
        (void)!write(report[1], &failure, sizeof failure);
        // Unlike exit, this neither runs the exit handlers nor flushes the stdio buffers that the
        // child copied from the test.
        _exit(127);
    }
    // Saved first, because the close calls below may overwrite errno.
    const int forkError = errno;
    // The parent's own write end must be closed, or the read below would never see the end of the
    // pipe after a successful exec.
    close(report[1]);
    if (pid_ < 0) {
        close(report[0]);
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(forkError));
    }
    int failure = 0;
    ssize_t got = 0;
    // Blocks until the child has either called exec, which gives 0 bytes, or sent its errno. A
    // constructed Process is therefore already running the requested program.
    do {
        got = read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        // The destructor does not run for a constructor that throws, so the failed child is
        // collected here.
        Reap(true);
        pid_ = -1;
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(failure));
    }
}

Process::~Process() {
    // Once the exit is recorded the kernel may give the pid to another process, so it must not be
    // killed any more.
    if (pid_ > 0 && !exit_) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
}

// Collects the child at most once and records its exit; later calls answer from exit_. Without
// blocking, waitpid returns 0 for a child still running, which gives false.
bool Process::Reap(bool block) {
    if (exit_) {
        return true;
    }
    int status = 0;
    pid_t got = 0;
    do {
        got = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got != pid_) {
        return false;
    }
    // A program ended by SIGKILL, signal 9, is recorded as 137.
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool Process::Running() {
    return !Reap(false);
}

std::optional<int> Process::ExitWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The state is checked before the deadline, so even a limit of zero notices a program that has
    // already ended.
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            Reap(true);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return exit_;
}

void Process::Signal(int signal) {
    // Running also collects a child that has ended, so the signal cannot reach a stranger that
    // took over its pid.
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

std::vector<std::string> MappedObjects(int pid) {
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
        // Takes the rest of the line rather than one word, so a path with blanks stays whole.
        std::getline(fields >> std::ws, path);
        if (path.empty() || path[0] != '/' || !IsSharedObject(path)) {
            continue;
        }
        // A library is usually mapped in several segments, each with its own line.
        if (std::find(result.begin(), result.end(), path) == result.end()) {
            result.push_back(path);
        }
    }
    return result;
}

std::chrono::nanoseconds CpuTime(int pid) {
    std::chrono::nanoseconds total{0};
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    // With the error code, a missing task folder gives an empty loop instead of an exception, and
    // the total stays zero.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        long long ns = 0;
        // The first number is the thread's time on the CPU in nanoseconds. If the thread has just
        // gone, the read fails and ns stays 0. Threads that ended earlier are not listed, so the
        // total can fall between two calls.
        std::ifstream(task.path() / "schedstat") >> ns;
        total += std::chrono::nanoseconds(ns);
    }
    return total;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // For a file that could not be opened nothing is inserted, and the result is the empty string
    // that Driver::Send and Stderr rely on.
    text << in.rdbuf();
    return text.str();
}

}  // namespace e2e
