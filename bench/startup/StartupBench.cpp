// Start-up benchmark: the game against a bare Qt program of the same shape (Baseline.cpp),
// run in turns in the same session, on X11 (a private Xvfb) and on Wayland (weston
// headless). The start-up is the time from exec until the window shows its first picture
// (X11: mapped with both black cells drawn; Wayland: the first buffer the compositor
// received for a window), taken in pairs: the game and the bare program one right after
// the other, each stopped as soon as it shows. Then a few runs of each that are left
// running give the resident memory two seconds after the first picture, the CPU time over
// the next two idle seconds, the shared objects mapped and those of a GPU stack.
//   startup_bench <game> <bare program> [pairs] [x11|wayland|both] [NAME=value ...]
// (both window systems unless one is named; the assignments go into both programs'
// environment, for example QT_QPA_PLATFORMTHEME=kde for Plasma's platform theme)
// Prints each run, then the medians and the ratios of the game to the bare program.
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/testkit/Harness.h"
#include "tests/testkit/ProcFigures.h"

// Xlib after Qt: its macros (Status, None ...) would break Qt's headers.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Run {
    double startupMs = 0;
    long rssKiB = 0;
    double idleCpuMs = 0;
    int objects = 0;
    int gpuObjects = 0;
};

struct Program {
    std::string name;              // as printed
    std::string path;              // the executable
    std::string title;             // its window's title
    e2e::Environment environment;  // on top of the session's
};

// CPU time of all the process's threads so far, in milliseconds.
double CpuMs(int pid) {
    return std::chrono::duration<double, std::milli>(e2e::CpuTime(pid)).count();
}

// What a run does once its first picture is shown: it stops there, or it is left running
// to be measured while it idles.
enum class Then { Stop, Settle };

// What a run measures once its first picture is shown at `shown`; then ends it.
Run Finish(e2e::Process& process, Clock::time_point start, Clock::time_point shown, Then then) {
    Run run;
    run.startupMs = std::chrono::duration<double, std::milli>(shown - start).count();
    if (then == Then::Stop) {
        process.Signal(SIGTERM);
        process.ExitWithin(std::chrono::seconds(5));
        return run;
    }
    std::this_thread::sleep_until(shown + std::chrono::seconds(2));
    run.rssKiB = bench::ResidentKiB(process.Pid());
    const double before = CpuMs(process.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    run.idleCpuMs = CpuMs(process.Pid()) - before;
    run.objects = static_cast<int>(e2e::MappedObjects(process.Pid()).size());
    run.gpuObjects = static_cast<int>(e2e::GpuStackObjects(process.Pid()).size());
    process.Signal(SIGTERM);
    process.ExitWithin(std::chrono::seconds(5));
    return run;
}

// ---------------------------------------------------------------------------------
// X11: exec until the window is mapped with two 32x32 black areas drawn (the empty cells
// of the game's two board views; the bare program's views are black all over).

long BlackPixels(const QImage& shot) {
    long count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if ((shot.pixel(x, y) & 0xFFFFFFU) == 0) {
                ++count;
            }
        }
    }
    return count;
}

Run RunOnX11(e2e::XSession& session, const Program& program, Then then) {
    e2e::XDisplay& x = session.X();
    Display* display = x.Handle();
    XSelectInput(display, x.Root(), SubstructureNotifyMask);
    XSync(display, True);  // and drop what came before

    e2e::ProcessOptions options;
    options.argv = {program.path};
    options.environment = session.ProgramEnvironment();
    options.environment.insert(options.environment.end(), program.environment.begin(),
                               program.environment.end());
    const auto start = Clock::now();
    e2e::Process process(options);
    e2e::WindowId window = 0;
    const auto limit = start + std::chrono::seconds(20);
    while (window == 0) {
        if (XPending(display) == 0) {
            pollfd ready{ConnectionNumber(display), POLLIN, 0};
            if (Clock::now() > limit) {
                throw std::runtime_error(program.name + ": no window mapped");
            }
            poll(&ready, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify &&
            x.Text(event.xmap.window, "WM_NAME").value_or("") == program.title) {
            window = event.xmap.window;
        }
    }
    while (BlackPixels(x.Grab(window)) < 2L * 32 * 32) {
        if (Clock::now() > limit) {
            throw std::runtime_error(program.name + ": its window was never drawn");
        }
        std::this_thread::sleep_for(milliseconds(1));
    }
    const auto shown = Clock::now();
    XSelectInput(display, x.Root(), NoEventMask);
    return Finish(process, start, shown, then);
}

// ---------------------------------------------------------------------------------
// Wayland: exec until the compositor receives the first buffer attached to a surface,
// from its protocol log (weston-debug proto): "[2026-12-18 17:01:17.824][proto] client 0x…
// rq wl_surface@7.attach(wl_buffer@3, 0, 0)".

class ProtocolLog {
  public:
    explicit ProtocolLog(e2e::WestonSession& weston)
        : file_(weston.RuntimeFolder() + "/proto.log") {
        e2e::ProcessOptions options;
        options.argv = {"weston-debug", "proto"};
        options.environment = weston.ProgramEnvironment();
        options.stdoutFile = file_;
        reader_ = std::make_unique<e2e::Process>(options);
        std::this_thread::sleep_for(milliseconds(300));  // subscribed
    }
    ~ProtocolLog() { reader_->Signal(SIGTERM); }
    ProtocolLog(const ProtocolLog&) = delete;
    ProtocolLog& operator=(const ProtocolLog&) = delete;

    std::size_t Size() const {
        std::ifstream log(file_, std::ios::binary | std::ios::ate);
        return log ? static_cast<std::size_t>(log.tellg()) : 0;
    }

    // The wall-clock time of the first buffer attached after `from` (a Size()), if any.
    // Only what the log gained since `from` is read: the log of a whole run grows to
    // megabytes, and reading it all every few milliseconds would load the machine that
    // is being measured.
    std::optional<std::chrono::system_clock::time_point> FirstAttach(std::size_t from) const {
        std::ifstream lines(file_, std::ios::binary);
        lines.seekg(static_cast<std::streamoff>(from));
        std::string line;
        while (std::getline(lines, line)) {
            if (e2e::ProtocolRequest(line).find(".attach(wl_buffer@") == std::string::npos) {
                continue;
            }
            if (auto time = e2e::WestonLogTime(line)) {
                return time;
            }
        }
        return std::nullopt;
    }

  private:
    std::string file_;
    std::unique_ptr<e2e::Process> reader_;
};

Run RunOnWayland(e2e::WestonSession& weston, const ProtocolLog& log, const Program& program,
                 Then then) {
    e2e::ProcessOptions options;
    options.argv = {program.path};
    options.environment = weston.ProgramEnvironment();
    options.environment.insert(options.environment.end(), program.environment.begin(),
                               program.environment.end());
    const std::size_t from = log.Size();
    const auto startWall = std::chrono::system_clock::now();
    const auto start = Clock::now();
    e2e::Process process(options);
    std::optional<std::chrono::system_clock::time_point> attached;
    if (!e2e::PollUntil(
            std::chrono::seconds(20),
            [&] { return (attached = log.FirstAttach(from)).has_value(); }, milliseconds(5))) {
        throw std::runtime_error(program.name + ": no buffer reached the compositor");
    }
    // The log counts whole milliseconds; exec is placed on the same clock.
    const auto shown = start + std::chrono::duration_cast<Clock::duration>(*attached - startWall);
    return Finish(process, start, shown, then);
}

// ---------------------------------------------------------------------------------

struct Figures {
    std::vector<double> startup, rss, cpu, objects, gpu;
    void AddIdle(const Run& r) {
        rss.push_back(static_cast<double>(r.rssKiB));
        cpu.push_back(r.idleCpuMs);
        objects.push_back(r.objects);
        gpu.push_back(r.gpuObjects);
    }
};

double Sum(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) {
        sum += v;
    }
    return sum;
}

// Runs left running to measure memory and idle CPU, for each program: these figures
// hardly move from run to run.
constexpr int kIdleRuns = 3;

template <class RunOne>
void Compare(const char* system, const std::vector<Program>& programs, int pairs, RunOne runOne) {
    std::printf("%s, load %.1f at the start\n", system, bench::LoadAverage());
    std::vector<Figures> figures(programs.size());
    // On a shared machine any single start may run a third slower than the next. The
    // ratio of the two medians moves with how many slow starts each program happened to
    // get; the median of the pairs' ratios, each pair's runs neighbours in time, hardly
    // moves.
    std::vector<double> ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        // Each pair in the other order, so that neither program always runs warmer.
        double ms[2] = {0, 0};
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t i = pair % 2 == 0 ? k : programs.size() - 1 - k;
            ms[i] = runOne(programs[i], Then::Stop).startupMs;
            figures[i].startup.push_back(ms[i]);
        }
        ratios.push_back(ms[0] / ms[1]);
        std::printf("  %s %6.1f ms  %s %6.1f ms  ratio %.2f\n", programs[0].name.c_str(), ms[0],
                    programs[1].name.c_str(), ms[1], ratios.back());
        std::fflush(stdout);
    }
    for (int run = 0; run < kIdleRuns; ++run) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const Run r = runOne(programs[i], Then::Settle);
            figures[i].AddIdle(r);
            std::printf("  %-8s %6ld KiB  idle CPU %3.0f ms  %d objects, %d of a GPU stack\n",
                        programs[i].name.c_str(), r.rssKiB, r.idleCpuMs, r.objects, r.gpuObjects);
            std::fflush(stdout);
        }
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const Figures& f = figures[i];
        std::printf(
            "%s %-8s median start-up %.1f ms (of %d runs); median RSS %.0f KiB, idle CPU %.0f ms "
            "in all, %.0f objects, %.0f of a GPU stack (of %d runs)\n",
            system, programs[i].name.c_str(), e2e::Median(f.startup), pairs, e2e::Median(f.rss),
            Sum(f.cpu), e2e::Median(f.objects), e2e::Median(f.gpu), kIdleRuns);
    }
    std::printf(
        "%s ratio game/bare: start-up %.2f (median of the pairs' ratios), %.2f (of the "
        "medians), RSS %.2f; load %.1f at the end\n\n",
        system, e2e::Median(ratios),
        e2e::Median(figures[0].startup) / e2e::Median(figures[1].startup),
        e2e::Median(figures[0].rss) / e2e::Median(figures[1].rss), bench::LoadAverage());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 4 ? argv[4] : "";
    if (argc < 3 || (!only.empty() && only != "x11" && only != "wayland" && only != "both")) {
        std::fprintf(
            stderr, "usage: %s <game> <bare program> [pairs] [x11|wayland|both] [NAME=value ...]\n",
            argv[0]);
        return 2;
    }
    e2e::Environment environment;
    for (int i = 5; i < argc; ++i) {
        const std::string assignment = argv[i];
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::fprintf(stderr, "startup_bench: not NAME=value: %s\n", argv[i]);
            return 2;
        }
        environment.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
    }
    const int pairs = argc > 3 ? std::stoi(argv[3]) : 101;
    const std::vector<Program> programs = {{"game", argv[1], "Varrowin", environment},
                                           {"bare", argv[2], "Baseline", environment}};
    try {
        if (only != "wayland") {
            e2e::XSession session;
            Compare("X11", programs, pairs,
                    [&](const Program& p, Then then) { return RunOnX11(session, p, then); });
        }
        if (only != "x11") {
            e2e::WestonSession weston;
            const ProtocolLog log(weston);
            Compare("Wayland", programs, pairs, [&](const Program& p, Then then) {
                return RunOnWayland(weston, log, p, then);
            });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
