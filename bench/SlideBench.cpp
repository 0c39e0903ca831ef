// Slide benchmark: the real program on a private Xvfb; presses made through XTEST on a
// tile beside the empty cell and then on the cell it went to, so that the tile slides
// there and back, each timed from the button's press (the pointer is already there). The
// X server's DAMAGE events give the time every frame reached it.
//   slide_bench <game> <resource dir> [slides] [fresh starts] [busy threads]
// Prints, for smooth slides: the frame interval (median, against the paced interval
// that the screen's refresh rate gives) and the 50th and 99th percentiles of its error,
// the time from the press to the slide's last frame and to its first frame, the frames
// a slide and the program's CPU time a frame; for Rapid, the time from a press to its one
// frame; then the time from the first press of a session to its first frame, over fresh
// starts. Busy threads (spinning on every core they get) load the machine meanwhile.
#include <QGuiApplication>
#include <QScreen>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "graphics/Slide.h"
#include "platform/kit/FramePacing.h"
#include "tests/testkit/Harness.h"
#include "tests/testkit/ProcFigures.h"

namespace {

using std::chrono::milliseconds;

// CPU time of all the program's threads so far, in nanoseconds.
double CpuNs(int pid) {
    return static_cast<double>(e2e::CpuTime(pid).count());
}

double Ms(std::chrono::microseconds t) {
    return static_cast<double>(t.count()) / 1000.0;
}

// The paced frame interval of the session's screen, as the program computes it from the
// refresh rate that Qt reports there.
double PacedIntervalMs(const e2e::XSession& session) {
    for (const auto& [name, value] : session.ProgramEnvironment()) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    int argc = 1;
    char name[] = "slide_bench";
    char* argv[] = {name, nullptr};
    const QGuiApplication app(argc, argv);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen != nullptr ? screen->refreshRate() : 0.0;
    std::printf("screen: %.2f Hz\n", hz);
    return std::chrono::duration<double, std::milli>(FrameInterval(hz)).count();
}

// The cells pressed in turn: a tile beside the empty cell, then the empty cell (where
// the tile went), and so on.
struct Presses {
    QPoint tile, blank;
    QPoint operator[](int i) const { return i % 2 == 0 ? tile : blank; }
};

Presses PressesOf(e2e::Game& game, const std::string& resources) {
    const e2e::Cells cells = game.Board(game.Still(), e2e::LoadPicture(resources, 1));
    const std::optional<int> blank = e2e::BlankOf(cells);
    if (!blank) {
        throw std::runtime_error("no empty cell on the board");
    }
    const int column = *blank % 4;
    const int row = *blank / 4;
    const int beside = column > 0 ? column - 1 : column + 1;
    return {game.Layout().Cell(beside, row), game.Layout().Cell(column, row)};
}

e2e::GameOptions OptionsFor(const std::string& program, const std::string& resources) {
    e2e::GameOptions options;
    options.program = program;
    options.resourceDir = resources;
    return options;
}

// A press at a point of the game window, timed from the press itself: the pointer moves
// there first and rests a moment, as a player's does before a click, so that neither the
// bench's requests for the move nor the program's handling of the pointer's arrival are
// counted as the press's latency.
e2e::FrameRecord PressAt(e2e::Game& game, e2e::FrameWatch& watch, QPoint at, milliseconds quiet) {
    game.X().MoveTo(game.Window(), at);
    std::this_thread::sleep_for(milliseconds(30));
    return watch.Record([&] { game.X().Click(); }, {.quiet = quiet, .pixels = false, .spin = true});
}

void SmoothSlides(e2e::Game& game, const Presses& presses, int slides, double pacedMs) {
    e2e::FrameWatch watch(game.X(), game.Window(), game.Layout().area);
    std::vector<double> intervals, errors, lengths, firsts, cpuPerFrame;
    int short_ = 0, long_ = 0;
    double firstOfSession = 0;
    for (int i = 0; i < slides; ++i) {
        const double before = CpuNs(game.Program().Pid());
        const e2e::FrameRecord record = PressAt(game, watch, presses[i], milliseconds(300));
        const double cpu = CpuNs(game.Program().Pid()) - before;
        const std::vector<e2e::Frame>& frames = record.frames;
        if (frames.empty()) {
            throw std::runtime_error("a press drew no frame");
        }
        const int count = static_cast<int>(frames.size());
        short_ += count < graphics::SmoothFrames ? 1 : 0;
        long_ += count > graphics::SmoothFrames ? 1 : 0;
        for (double gap : e2e::Intervals(frames)) {
            intervals.push_back(gap);
            errors.push_back(std::abs(gap - pacedMs));
        }
        const double first = Ms(frames.front().at);
        if (i == 0) {
            firstOfSession = first;
        } else {
            firsts.push_back(first);
        }
        lengths.push_back(Ms(frames.back().at));
        cpuPerFrame.push_back(cpu / 1e6 / static_cast<double>(frames.size()));
    }
    std::printf("slides: %d, frames a slide: %d expected, %d slides with fewer, %d with more\n",
                slides, graphics::SmoothFrames, short_, long_);
    std::printf("frame interval: median %.3f ms (paced interval %.3f ms), min %.3f, max %.3f\n",
                e2e::Median(intervals), pacedMs, e2e::Min(intervals), e2e::Max(intervals));
    std::printf("interval error: p50 %.3f ms, p99 %.3f ms\n", e2e::Percentile(errors, 50),
                e2e::Percentile(errors, 99));
    std::printf("press to last frame: median %.1f ms, max %.1f ms (%d intervals: %.1f ms)\n",
                e2e::Median(lengths), e2e::Max(lengths), graphics::SmoothFrames,
                graphics::SmoothFrames * pacedMs);
    std::printf(
        "press to first frame: first press %.2f ms; later presses median %.2f ms, max "
        "%.2f ms\n",
        firstOfSession, e2e::Median(firsts), e2e::Max(firsts));
    std::printf("CPU a frame: median %.3f ms, max %.3f ms\n", e2e::Median(cpuPerFrame),
                e2e::Max(cpuPerFrame));
}

void RapidSlides(e2e::Game& game, const Presses& presses, int slides) {
    // Rapid, chosen with the keyboard in the Settings drop-down: its second item.
    game.ClickMenu(1);
    std::this_thread::sleep_for(milliseconds(300));
    game.X().Key("Down");
    game.X().Key("Down");
    game.X().Key("Return");
    std::this_thread::sleep_for(milliseconds(300));
    e2e::FrameWatch watch(game.X(), game.Window(), game.Layout().area);
    std::vector<double> firsts;
    int other = 0;
    for (int i = 0; i < slides; ++i) {
        const e2e::FrameRecord record = PressAt(game, watch, presses[i], milliseconds(100));
        if (record.frames.size() != 1) {
            ++other;
        }
        if (!record.frames.empty()) {
            firsts.push_back(Ms(record.frames.front().at));
        }
    }
    std::printf(
        "rapid: %d moves, %d not of one frame; press to frame: median %.2f ms, max %.2f "
        "ms\n",
        slides, other, e2e::Median(firsts), e2e::Max(firsts));
}

// The first press of each of `starts` fresh sessions of the game, to its first frame.
void FirstPresses(e2e::XSession& session, const e2e::GameOptions& options,
                  const std::string& resources, int starts) {
    std::vector<double> firsts;
    for (int i = 0; i < starts; ++i) {
        e2e::Game game(session, options);
        const Presses presses = PressesOf(game, resources);
        // As a player would: the window has been up a moment before the first press.
        std::this_thread::sleep_for(milliseconds(500));
        e2e::FrameWatch watch(game.X(), game.Window(), game.Layout().area);
        const e2e::FrameRecord record = PressAt(game, watch, presses[0], milliseconds(300));
        if (record.frames.empty()) {
            throw std::runtime_error("the first press drew no frame");
        }
        firsts.push_back(Ms(record.frames.front().at));
        game.ClickMenu(0);
        game.ExitWithin();
    }
    std::printf(
        "first press of a session to its first frame, over %d fresh starts: median "
        "%.2f ms, min %.2f, max %.2f\n",
        starts, e2e::Median(firsts), e2e::Min(firsts), e2e::Max(firsts));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <game> <resource dir> [slides] [fresh starts] [busy threads]\n",
                     argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const std::string resources = argv[2];
    const int slides = argc > 3 ? std::stoi(argv[3]) : 20;
    const int starts = argc > 4 ? std::stoi(argv[4]) : 10;
    const int busy = argc > 5 ? std::stoi(argv[5]) : 0;

    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    spinners.reserve(busy);
    for (int i = 0; i < busy; ++i) {
        spinners.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    }
    int status = 0;
    try {
        e2e::XSession session;
        const double paced = PacedIntervalMs(session);
        std::printf("load %.1f at the start, %d busy threads\n", bench::LoadAverage(), busy);
        const e2e::GameOptions options = OptionsFor(program, resources);
        {
            e2e::Game game(session, options);
            const Presses presses = PressesOf(game, resources);
            SmoothSlides(game, presses, slides, paced);
            RapidSlides(game, presses, slides);
            game.ClickMenu(0);
            game.ExitWithin();
        }
        FirstPresses(session, options, resources, starts);
        std::printf("load %.1f at the end\n", bench::LoadAverage());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "slide_bench: %s\n", e.what());
        status = 1;
    }
    stop = true;
    for (std::thread& t : spinners) {
        t.join();
    }
    return status;
}
