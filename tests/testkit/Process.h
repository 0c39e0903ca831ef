// End-to-end harness: a program run as a child process (a QProcess, used without an event
// loop: no QCoreApplication is needed), with its own environment, its standard error kept
// in a file, its exit awaited with a limit, and killed when the test that started it ends
// before it does, however it ends: the child has SIGKILL as its parent-death signal.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QProcess;

namespace e2e {

// Changes to the environment a child inherits: a value sets the variable, nullopt
// removes it. Later entries win over earlier ones.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct ProcessOptions {
    std::vector<std::string> argv;  // argv[0] is the program's path
    Environment environment;
    std::string stdoutFile;        // empty: /dev/null
    std::string stderrFile;        // empty: /dev/null
    std::string workingDirectory;  // empty: the test's own
};

class Process {
  public:
    // Starts the program and waits until it runs; throws std::runtime_error when it cannot
    // be started (no such program, a file or folder that cannot be opened).
    explicit Process(const ProcessOptions& options);
    // Kills the program with SIGKILL if it is still running, and reaps it.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int Pid() const { return pid_; }
    bool Running();
    // The exit code once the program has ended within the limit, as a shell gives it:
    // 128 + the signal's number for one that a signal ended (SIGKILL: 137); nullopt when
    // it did not end in time, in which case it has been killed (and later calls give
    // 137).
    std::optional<int> ExitWithin(std::chrono::milliseconds limit);
    // Whether the program, once ended, was ended by a signal rather than by exiting
    // (with 128 + n, say).
    bool EndedBySignal() const { return exit_.has_value() && signalled_; }
    // Sends a signal (SIGTERM by default) if the program is still running.
    void Signal(int signal);
    // What the program wrote to its standard error so far (empty without a file).
    std::string Stderr() const;

  private:
    // Whether the program has ended, waiting for that at most `limit`; the exit code is
    // kept once it has.
    bool Ended(std::chrono::milliseconds limit);

    std::unique_ptr<QProcess> process_;
    int pid_ = -1;
    std::optional<int> exit_;
    bool signalled_ = false;
    std::string stderrFile_;
};

// Runs a program to its end (at most `limit`, then it is killed) and returns its exit
// code, or nullopt when it was killed.
std::optional<int> RunToExit(const ProcessOptions& options, std::chrono::milliseconds limit);

// The files mapped into a running process, from /proc/<pid>/maps: each path once, in the
// order first mapped. Empty when the process is gone.
std::vector<std::string> MappedFiles(int pid);

// The shared objects mapped into a running process, from /proc/<pid>/maps: the path of
// each file whose name holds ".so" (at its end or before a version), once, in the order
// first mapped. Empty when the process is gone.
std::vector<std::string> MappedObjects(int pid);

// The CPU time that all the threads of a running process have had so far, from
// /proc/<pid>/task/*/schedstat; zero when the process is gone.
std::chrono::nanoseconds CpuTime(int pid);

// The whole text of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace e2e
