// End-to-end: the game starts on a private X server with its board and sample view,
// drawn without any GPU driver mapped (the suite's set-up installs Mesa's, as on every
// desktop), with Qt's own platform theme and under GNOME's and Plasma's, and ends with
// exit code 0 through the close box and through Exit; without
// any display it says so in one line and fails cleanly; its tiles carry their bevel in
// the palette's colours.
#include <QApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/e2e/E2eTest.h"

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
    EXPECT_EQ(JoinedLines(GpuStackObjects(game.Program().Pid())), "");

    game.X().Close(game.Window());
    EXPECT_EQ(game.ExitWithin(), 0) << "the close box";
}

// A desktop's platform theme, as Qt chooses it there.
struct DesktopTheme {
    const char* name;
    Environment environment;
    std::string plugin;  // the theme's plugin, under Qt's plugin folder
    // Libraries that the theme links, which load no driver by themselves: Qt's GL helper
    // library (Plasma's theme and Breeze), Wayland's EGL window library (GTK).
    std::string linked;
};

void PrintTo(const DesktopTheme& t, std::ostream* out) {
    *out << t.name;
}

class DesktopThemeTest : public testing::TestWithParam<DesktopTheme> {};

// Plasma's theme tests for GL at start-up; GTK, under Qt's GTK theme, asks GLX for its
// visuals on its own connection. Either would load Mesa's GLX library and driver.
TEST_P(DesktopThemeTest, MapsNoGpuDriver) {
    const DesktopTheme& theme = GetParam();
    const std::string plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/" + theme.plugin;
    if (!std::filesystem::exists(plugin)) {
        GTEST_SKIP() << plugin << " is not installed for this Qt " << qVersion();
    }
    XSession session;
    GameOptions options = GameIn(TestFolder());
    options.environment = theme.environment;
    Game game(session, options);
    const std::vector<std::string> files = MappedFiles(game.Program().Pid());
    EXPECT_NE(std::find(files.begin(), files.end(), plugin), files.end())
        << "the game does not use " << plugin;
    std::vector<std::string> gpu = GpuStackObjects(game.Program().Pid());
    std::erase_if(gpu, [&](const std::string& path) {
        return path.find("/" + theme.linked) != std::string::npos;
    });
    EXPECT_EQ(JoinedLines(gpu), "");
    game.X().Close(game.Window());
    EXPECT_EQ(game.ExitWithin(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopThemeTest,
    testing::Values(DesktopTheme{"GnomesGtkTheme",
                                 {{"XDG_CURRENT_DESKTOP", "GNOME"}},
                                 "platformthemes/libqgtk3.so",
                                 "libwayland-egl.so"},
                    DesktopTheme{"PlasmasTheme",
                                 {{"XDG_CURRENT_DESKTOP", "KDE"}, {"QT_QPA_PLATFORMTHEME", "kde"}},
                                 "platformthemes/KDEPlasmaPlatformTheme6.so",
                                 "libQt6OpenGL.so"}),
    [](const testing::TestParamInfo<DesktopTheme>& info) { return std::string(info.param.name); });

// Each tile's one-pixel raised edge, as the screen shows it: the palette's highlight
// along the top and down the left, its shadow down the right and along the bottom, on
// every tile of the play area and of the sample view. The palette is the toolkit's own
// for a desktop without a colour scheme, the one the session gives the game.
TEST(GameTest, TilesAreBevelledInThePalettesHighlightAndShadow) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "e2e_game";
    char* argv[] = {name, nullptr};
    const QApplication toolkit(argc, argv);
    qputenv("QT_QPA_PLATFORM", platform);  // the game's own environment stays as it was
    const QRgb highlight = QApplication::palette().color(QPalette::Light).rgb();
    const QRgb shadow = QApplication::palette().color(QPalette::Dark).rgb();
    ASSERT_NE(highlight, shadow);

    const std::string folder = TestFolder();
    XSession session;
    Game game(session, GameIn(folder));
    const QImage shot = game.Still();
    Keep(shot, folder, "window.png");
    const QImage picture = Picture(1);
    const Cells area = game.Board(shot, picture);
    struct View {
        const char* name;
        QRect rect;
        Cells cells;
    };
    for (const View& view : {View{"play area", game.Layout().area, area},
                             View{"sample view", game.Layout().sample, SolvedCells()}}) {
        for (int i = 0; i < 16; ++i) {
            if (view.cells[i] == kBlack)
                continue;  // the empty cell has no tile
            ASSERT_GE(view.cells[i], 1) << view.name << ": cell " << i << " shows no tile\n"
                                        << Format(view.cells);
            const QPoint cell = view.rect.topLeft() + QPoint(i % 4, i / 4) * GameLayout::kTile;
            std::string wrong;  // the first pixel of the edge that is not as it belongs
            auto expect = [&](int x, int y, QRgb want, const char* edge) {
                const QRgb seen = shot.pixel(cell + QPoint(x, y)) & 0xffffff;
                if (seen != (want & 0xffffff) && wrong.empty()) {
                    std::ostringstream s;
                    s << "the " << edge << " at (" << x << ", " << y << ") is #" << std::hex << seen
                      << " where #" << (want & 0xffffff) << " belongs";
                    wrong = s.str();
                }
            };
            for (int k = 0; k < GameLayout::kTile - 1; ++k) {
                expect(k, 0, highlight, "highlight along the top");
                expect(0, k + 1, highlight, "highlight down the left");
                expect(GameLayout::kTile - 1, k, shadow, "shadow down the right");
                expect(k + 1, GameLayout::kTile - 1, shadow, "shadow along the bottom");
            }
            EXPECT_EQ(wrong, "") << view.name << ", cell " << i;
        }
    }
    game.X().Close(game.Window());
    EXPECT_EQ(game.ExitWithin(), 0);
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
