// Frame pacing of Refresh on X11 (a private Xvfb) and on Wayland (weston headless): a
// form with one 128x128 image control, shown; then rounds of 33 refreshes (the frames of
// one smooth slide), each frame drawn in another colour. Prints each round's length and
// the screen's refresh rate; on Wayland also the gaps between the frames as the
// compositor received them (from its protocol log), which show whether the frames
// arrive one by one or in bursts.
//   present_bench             runs the rounds on both window systems
//   present_bench --rounds    runs them on the window system of the environment
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/kit/Application.h"
#include "platform/kit/Form.h"
#include "platform/kit/Image.h"
#include "tests/testkit/Harness.h"

namespace {

int Rounds(int argc, char** argv) {
    TApplication application(argc, argv);
    Application = &application;
    auto* form = new TForm(&application);
    form->SetBorderStyle(bsSingle);
    form->SetClientWidth(144);
    form->SetClientHeight(144);
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(8, 8, 128, 128);
    image->Canvas()->Brush.Color = clBlack;
    image->Canvas()->FillRect(TRect(0, 0, 128, 128));
    form->Show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    std::printf("%s, %.1f Hz\n", qPrintable(QGuiApplication::platformName()),
                screen != nullptr ? screen->refreshRate() : 0.0);
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int frame = 0; frame < 33; ++frame) {
            image->Canvas()->Brush.Color = static_cast<TColor>(0x010101 * (frame * 7 % 256));
            image->Canvas()->FillRect(TRect(0, 0, 128, 128));
            image->Refresh();
        }
        std::printf("33 frames: %.1f ms\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    std::fflush(stdout);
    return 0;
}

// Runs this program's rounds in a session's environment, its output passed on.
void RunRounds(const std::string& self, const e2e::Environment& environment,
               const std::string& folder) {
    e2e::ProcessOptions options;
    options.argv = {self, "--rounds"};
    options.environment = environment;
    options.stdoutFile = folder + "/rounds.txt";
    e2e::RunToExit(options, std::chrono::seconds(60));
    std::fputs(e2e::ReadFile(options.stdoutFile).c_str(), stdout);
}

// The times (ms) of the surface commits in weston's protocol log.
std::vector<double> CommitTimes(const std::string& log) {
    std::vector<double> times;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string request = e2e::ProtocolRequest(line);
        if (!request.starts_with("wl_surface@") || !request.ends_with(".commit()")) {
            continue;
        }
        if (auto time = e2e::WestonLogTime(line)) {
            times.push_back(
                std::chrono::duration<double, std::milli>(time->time_since_epoch()).count());
        }
    }
    return times;
}

int BothWindowSystems(const std::string& self) {
    std::string folder = std::filesystem::temp_directory_path() / "varrowin-present-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("no temporary folder");
    }
    {
        const e2e::XSession session;
        RunRounds(self, session.ProgramEnvironment(), folder);
    }
    e2e::WestonSession weston;
    e2e::ProcessOptions debug;
    debug.argv = {"weston-debug", "proto"};
    debug.environment = weston.ProgramEnvironment();
    debug.stdoutFile = folder + "/proto.log";
    {
        e2e::Process log(debug);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        RunRounds(self, weston.ProgramEnvironment(), folder);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        log.Signal(SIGTERM);
        log.ExitWithin(std::chrono::seconds(5));
    }
    // The gaps between the commits, the pauses between rounds (500 ms and more) left out.
    const std::vector<double> times = CommitTimes(e2e::ReadFile(debug.stdoutFile));
    std::filesystem::remove_all(folder);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (times[i] - times[i - 1] < 500) {
            gaps.push_back(times[i] - times[i - 1]);
        }
    }
    if (gaps.empty()) {
        std::printf("no frames seen\n");
        return 1;
    }
    std::printf(
        "compositor received %zu frames; gaps: 5th percentile %.0f, median %.0f, 95th "
        "percentile %.0f ms\n",
        gaps.size() + 1, e2e::Percentile(gaps, 5), e2e::Median(gaps), e2e::Percentile(gaps, 95));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--rounds") {
        int qtArgc = 1;
        return Rounds(qtArgc, argv);
    }
    try {
        return BothWindowSystems(std::filesystem::canonical("/proc/self/exe").string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "present_bench: %s\n", e.what());
        return 1;
    }
}
