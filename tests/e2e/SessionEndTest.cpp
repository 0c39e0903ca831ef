// End-to-end: the end of a desktop session. At logout the session's programs get SIGTERM
// or SIGHUP: the game ends at once, killed by that signal (its default action, which
// writes no core), on X11 and on Wayland alike. When the display server goes away under it
// (Xvfb or weston killed), it says so in one line on stderr and exits with a failure of
// its own, not by a signal (no abort, no core).
#include <signal.h>

#include <algorithm>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

using std::chrono::seconds;

// The weston screen may be off by a few steps in a colour channel.
constexpr int kTolerance = 4;

enum class WindowSystem { X11, Wayland };

// The game on a private display of either kind, shown with its first picture.
class ShownGame {
  public:
    ShownGame(WindowSystem system, const std::string& folder) {
        if (system == WindowSystem::X11) {
            x11_ = std::make_unique<XSession>();
            game_ = std::make_unique<Game>(*x11_, GameIn(folder));
            return;
        }
        WestonOptions options;
        options.logFolder = folder;
        wayland_ = std::make_unique<WestonSession>(options);
        ProcessOptions run;
        run.argv = {VARROWIN_PROGRAM};
        run.environment = wayland_->ProgramEnvironment();
        run.stderrFile = folder + "/stderr.txt";
        program_ = std::make_unique<Process>(run);
        const QImage picture = Picture(1);
        if (!PollUntil(Scaled(seconds(20)),
                       [&] { return FindSample(wayland_->Screen(), picture, kTolerance); })) {
            throw std::runtime_error("the game did not show on weston: " + program_->Stderr());
        }
    }

    Process& Program() { return game_ ? game_->Program() : *program_; }
    // Kills the display server under the game.
    void KillServer() {
        if (x11_) {
            x11_->KillServer();
        } else {
            wayland_->KillServer();
        }
    }

  private:
    std::unique_ptr<XSession> x11_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<WestonSession> wayland_;
    std::unique_ptr<Process> program_;
};

struct EndCase {
    const char* name;
    WindowSystem system;
    int signal;  // 0: the display server goes away instead
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class SessionEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(SessionEndTest, EndsAtOnceWithoutACore) {
    const EndCase& c = GetParam();
    const std::string folder = TestFolder();
    ShownGame game(c.system, folder);
    Process& program = game.Program();
    if (c.signal != 0) {
        program.Signal(c.signal);
        const std::optional<int> status = program.ExitWithin(Scaled(seconds(2)));
        ASSERT_TRUE(status) << "the game did not end at once";
        EXPECT_TRUE(program.EndedBySignal()) << "it exited with " << *status;
        EXPECT_EQ(*status, 128 + c.signal) << "ended by another signal";
        EXPECT_EQ(program.Stderr(), "");
        return;
    }
    game.KillServer();
    const std::optional<int> status = program.ExitWithin(Scaled(seconds(5)));
    ASSERT_TRUE(status) << "the game did not end when its display server went away";
    EXPECT_FALSE(program.EndedBySignal()) << "killed by signal " << *status - 128;
    EXPECT_NE(*status, 0);
    const std::string err = program.Stderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.system == WindowSystem::X11 ? "X11 server" : "Wayland compositor"),
              std::string::npos)
        << err;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SessionEndTest,
    testing::Values(EndCase{"SigtermOnX11", WindowSystem::X11, SIGTERM},
                    EndCase{"SighupOnX11", WindowSystem::X11, SIGHUP},
                    EndCase{"SigtermOnWayland", WindowSystem::Wayland, SIGTERM},
                    EndCase{"SighupOnWayland", WindowSystem::Wayland, SIGHUP},
                    EndCase{"XServerGone", WindowSystem::X11, 0},
                    EndCase{"CompositorGone", WindowSystem::Wayland, 0}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
