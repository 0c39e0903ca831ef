// The installed game: `cmake --install` under a private prefix, then the program that
// the installed desktop entry names, started from the prefix's bin/, shows its window
// at the design's size and ends through Exit with exit code 0. (The installed files
// themselves are checked by tests/install/install_test.sh, the package by package_test.)
#include <fstream>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

std::string ExecOf(const std::string& desktopEntry) {
    std::ifstream in(desktopEntry);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Exec=", 0) == 0) {
            return line.substr(5);
        }
    }
    return {};
}

TEST(InstalledTest, TheEntrysProgramRunsFromThePrefixAndEndsThroughExit) {
    const std::string folder = TestFolder();
    const std::string prefix = folder + "/prefix";
    ProcessOptions install;
    install.argv = {VARROWIN_CMAKE, "--install", VARROWIN_BUILD_DIR, "--prefix", prefix};
    install.stdoutFile = folder + "/install.txt";
    install.stderrFile = folder + "/install-errors.txt";
    ASSERT_EQ(RunToExit(install, std::chrono::seconds(60)), 0) << ReadFile(install.stderrFile);

    const std::string command = ExecOf(prefix + "/share/applications/org.example.varrowin.desktop");
    ASSERT_EQ(command, "varrowin");

    XSession session;
    GameOptions options = GameIn(folder);
    options.program = prefix + "/bin/" + command;
    Game game(session, options);
    Keep(game.Still(), folder, "window.png");
    EXPECT_EQ(game.Geometry().width(), game.Layout().Window().width());
    game.ClickMenu(0);
    EXPECT_EQ(game.ExitWithin(), 0) << "Exit";
}

}  // namespace
}  // namespace e2e
