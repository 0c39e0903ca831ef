// The soak: the real game window through a long run of random input, with the game's
// invariants checked after every input. VARROWIN_SOAK_INPUTS sets the number of inputs
// and VARROWIN_SOAK_SEED the seed (printed, so that a failure can be replayed).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "testkit/RandomPlayer.h"
#include "tests/support/ProgramFixture.h"

namespace {

long FromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

using Soak = ProgramTest;

TEST_F(Soak, RandomInputKeepsTheBoardTheViewsAndTheLogSound) {
    const long inputs = FromEnvironment("VARROWIN_SOAK_INPUTS", 20000);
    const auto seed = static_cast<std::uint32_t>(
        FromEnvironment("VARROWIN_SOAK_SEED", static_cast<long>(std::random_device{}())));
    std::printf("soak: %ld inputs, seed %u (VARROWIN_SOAK_SEED=%u replays it)\n", inputs, seed,
                seed);
    std::string failure;
    const auto start = std::chrono::steady_clock::now();
    const int result = Run([&] {
        soak::RandomPlayer player(seed, [] { return TForm1Inspector::Completed(*Form1); });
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
    EXPECT_EQ(failure, "") << "seed " << seed;
    EXPECT_EQ(result, 0);
}

}  // namespace
