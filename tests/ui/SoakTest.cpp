// The soak: the real game window through a long run of random input, with the game's
// invariants checked after every input. VARROWIN_SOAK_INPUTS sets the number of inputs
// and VARROWIN_SOAK_SEED the seed, the same on every run unless given (printed, so that a
// failure can be replayed).
#include <chrono>
#include <cstdio>

#include "tests/support/EnvironmentNumber.h"
#include "tests/support/ProgramTest.h"
#include "tests/testkit/RandomPlayer.h"

namespace {

// The seed of every run that is given none.
constexpr std::uint32_t kDefaultSeed = 20261219;

using Soak = ProgramTest;

TEST_F(Soak, RandomInputKeepsTheBoardTheViewsAndTheLogSound) {
    const auto inputs = static_cast<long>(EnvironmentNumber("VARROWIN_SOAK_INPUTS", 20000));
    const auto seed =
        static_cast<std::uint32_t>(EnvironmentNumber("VARROWIN_SOAK_SEED", kDefaultSeed));
    std::printf("soak: %ld inputs, seed %u (VARROWIN_SOAK_SEED=%u replays it)\n", inputs, seed,
                seed);
    std::string failure;
    const auto start = std::chrono::steady_clock::now();
    const int result = Run([&] {
        soak::RandomPlayer player(seed, [] { return PlayStateProbe::Completed(*Form1); });
        failure = player.Check();
        if (failure.empty()) {
            failure = player.Run(inputs);
        }
        if (!Application->Terminated()) {
            Form1->Close();
        }
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %.1f s, %.0f inputs a second\n", seconds,
                static_cast<double>(inputs) / seconds);
    EXPECT_EQ(failure, "") << "seed " << seed << " (VARROWIN_SOAK_SEED=" << seed << " replays it)";
    EXPECT_EQ(result, 0);
}

}  // namespace
