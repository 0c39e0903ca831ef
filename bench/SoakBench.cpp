// Soak benchmark: the real program through a million random inputs (frames not paced),
// reporting inputs a second and the resident memory at the start, after the first
// 10,000 inputs and at the end, which must not have grown past the first.
//   soak_bench [inputs] [seed]
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise. Measure the
// memory on a real display (tests/support/with-xvfb.sh soak_bench): the offscreen
// platform itself keeps about a hundred bytes for every window that closes, and the
// About window closes at every showing.
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/kit/Application.h"
#include "platform/kit/FramePacing.h"
#include "tests/testkit/PlayStateProbe.h"
#include "tests/testkit/ProcFigures.h"
#include "tests/testkit/RandomPlayer.h"
#include "ui/WinMain.h"

int main(int argc, char** argv) {
    const long inputs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10)
                                                          : std::random_device{}());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    const ScopedFramePacing unpaced(false);
    TApplication application(qtArgc, argv);
    Application = &application;
    std::string failure;
    QTimer::singleShot(0, [&] {
        soak::RandomPlayer player(seed, [] { return PlayStateProbe::Completed(*Form1); });
        std::printf("seed %u, %ld inputs\n", seed, inputs);
        const long atStart = bench::ResidentKiB(getpid());
        long afterWarmUp = atStart;
        long peakAfterWarmUp = 0;
        const auto start = std::chrono::steady_clock::now();
        const long warmUp = 10000;
        for (long done = 0; done < inputs && failure.empty();) {
            const long step = done < warmUp ? std::min(warmUp, inputs) - done : 10000;
            failure = player.Run(std::min(step, inputs - done));
            done += std::min(step, inputs - done);
            const long rss = bench::ResidentKiB(getpid());
            if (done == warmUp) {
                afterWarmUp = rss;
            } else if (done > warmUp) {
                peakAfterWarmUp = std::max(peakAfterWarmUp, rss);
            }
            if (done == warmUp || done % 100000 == 0 || done == inputs) {
                const double s =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::printf("%8ld inputs  %6.1f s  %6.0f inputs/s  RSS %ld KiB\n", done, s,
                            static_cast<double>(done) / s, rss);
                std::fflush(stdout);
            }
        }
        std::printf(
            "RSS: start %ld KiB, after %ld inputs %ld KiB, highest after that %ld KiB, "
            "end %ld KiB\n",
            atStart, warmUp, afterWarmUp, peakAfterWarmUp, bench::ResidentKiB(getpid()));
        if (!failure.empty()) {
            std::printf("FAILED: %s\n", failure.c_str());
        }
        if (!Application->Terminated()) {
            Form1->Close();
        }
    });
    const int result = WinMain();
    return failure.empty() ? result : 1;
}
