// End-to-end harness: a program run as a child process, with its own environment, its
// standard error kept in a file, its exit awaited with a limit, and killed when the
// test that started it ends before it does.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    // Starts the program; throws std::runtime_error when it cannot be started.
    explicit Process(const ProcessOptions& options);
    // Kills the program with SIGKILL if it is still running, and reaps it.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int Pid() const { return pid_; }
    bool Running();
    // The exit code once the program has ended within the limit (128 + the signal's
    // number for one that a signal ended); nullopt when it did not end in time, in
    // which case it has been killed.
    std::optional<int> ExitWithin(std::chrono::milliseconds limit);
    // Sends a signal (SIGTERM by default) if the program is still running.
    void Signal(int signal);
    // What the program wrote to its standard error so far (empty without a file).
    std::string Stderr() const;

  private:
    bool Reap(bool block);

    int pid_ = -1;
    std::optional<int> exit_;
    std::string stderrFile_;
};

// Runs a program to its end (at most `limit`, then it is killed) and returns its exit
// code, or nullopt when it was killed.
std::optional<int> RunToExit(const ProcessOptions& options, std::chrono::milliseconds limit);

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
