// End-to-end: the game starts on a private X server with its board and sample view,
// and ends with exit code 0 through the close box and through Exit; without any
// display it says so in one line and fails cleanly.
#include <algorithm>

#include "E2eTest.h"

namespace e2e {
namespace {

using std::chrono::seconds;

TEST(GameTest, StartsWithItsBoardAndEndsThroughTheCloseBox) {
    const std::string folder = TestFolder();
    XSession session;
    Game game(session, GameIn(folder));
    const QImage shot = game.Still();
    Keep(shot, folder, "window.png");

    EXPECT_EQ(game.Geometry().width(), game.Layout().Window().width());
    EXPECT_GT(game.Layout().menuHeight, 10);
    EXPECT_LT(game.Layout().menuHeight, 60);
    EXPECT_EQ(game.MenuBarItems(shot).size(), 2U) << "Exit and Settings";

    // The play area holds fifteen different tiles of picture 1 (their inner pixels,
    // inside the bevel) and one black cell, or the whole picture when the deal came out
    // solved; the sample view holds the solved tiles with a black last cell.
    const QImage picture = Picture(1);
    std::string problems = game.BoardProblems(shot, picture, false);
    if (!problems.empty() && game.BoardProblems(shot, picture, true).empty()) {
        problems.clear();
    }
    EXPECT_EQ(problems, "");
    EXPECT_EQ(game.SampleProblems(shot, picture), "");

    game.X().Close(game.Window());
    EXPECT_EQ(game.ExitWithin(), 0) << "the close box";
}

TEST(GameTest, ExitOnTheMenuBarEndsIt) {
    XSession session;
    Game game(session, GameIn(TestFolder()));
    game.ClickMenu(0);
    EXPECT_EQ(game.ExitWithin(), 0) << "Exit";
}

TEST(GameTest, WithoutAnyDisplayItSaysSoInOneLineAndFails) {
    const std::string folder = TestFolder();
    ProcessOptions run;
    run.argv = {VARROWIN_PROGRAM};
    run.environment = {
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", ""}};
    run.stderrFile = folder + "/stderr.txt";
    EXPECT_EQ(RunToExit(run, seconds(10)), 1);
    const std::string err = ReadFile(run.stderrFile);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
}  // namespace e2e
