// End-to-end at the scales a Wayland compositor offers, on sway headless (its pixman
// renderer, fractional scaling through wp_fractional_scale_v1): at 100, 125, 150, 175
// and 200 % the game's sample view on the compositor's screen, in device pixels, is the
// 100 % one with each pixel x spanning the device columns [D(x), D(x+1)),
// D(x) = floor(x s + 1/2), rows alike: no device pixel is a blend, by Qt or by the
// compositor; and every device pixel of the play area is a colour of the 100 % sample
// view. Needs sway 1.10 or later and Qt 6.5 or later (Debian 13): it skips elsewhere.
// Leaves screen-<percent>.png (the compositor's screen) and window-<percent>.png (the
// game's window, at the top-left corner) for a person to look at; scripts/scales.sh puts
// the windows side by side in docs/.
#include <QtGlobal>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

using std::chrono::seconds;

// What the game wrote to its standard error, but for the line that Qt 6.7 and later
// write when a window's fractional scale arrives from the compositor after the window
// has been drawn once at 1 (Qt's own check of its cached device pixel ratio; the next
// frame is drawn at the new scale).
std::string Complaints(const std::string& err) {
    std::istringstream lines(err);
    std::string complaints;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("The cached device pixel ratio value was stale on window update.", 0) != 0) {
            complaints += line + "\n";
        }
    }
    return complaints;
}

// The game's window at the screen's top-left corner, in device pixels: its place and size
// as sway lists them (logical pixels), each edge at D(x).
QRect WindowAtCorner(Desktop& desktop, double scale) {
    const std::optional<DesktopWindow> window = desktop.WaitForWindow(Game::kTitle, seconds(5));
    if (!window) {
        return {};
    }
    const auto d = [scale](int x) { return static_cast<int>(std::floor(x * scale + 0.5)); };
    const QRect r = window->rect;
    return QRect(QPoint(d(r.left()), d(r.top())),
                 QPoint(d(r.left() + r.width()) - 1, d(r.top() + r.height()) - 1));
}

// "sway version 1.10.1" at or after 1.10.
bool OffersFractionalScaling(const std::string& version) {
    int major = 0;
    int minor = 0;
    if (std::sscanf(version.c_str(), "sway version %d.%d", &major, &minor) != 2) {
        return false;
    }
    return major > 1 || (major == 1 && minor >= 10);
}

TEST(SwayScaleTest, EachScaleShowsThePicturesInWholeDevicePixels) {
    const std::string version = Desktop::InstalledVersion(DesktopKind::Sway);
    if (version.empty()) {
        GTEST_SKIP() << "no sway here (Debian 13's sway 1.10 offers fractional scaling)";
    }
    if (!OffersFractionalScaling(version)) {
        GTEST_SKIP() << version << " offers no fractional scaling (sway 1.10 does)";
    }
    const std::string unavailable = Desktop::Unavailable(DesktopKind::Sway);
    if (!unavailable.empty()) {
        GTEST_SKIP() << "sway not tested here: " << unavailable;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    GTEST_SKIP() << "Qt " << QT_VERSION_STR
                 << " draws at the compositor's whole buffer scale only (fractional scaling "
                    "came with Qt 6.5)";
#endif
    const std::string folder = TestFolder();
    DesktopOptions options;
    // Whole logical sizes at 100, 125, 150, 175 and 200 %, so that grim's screenshot is
    // the output's pixels as they are.
    options.screen = QSize(1260, 840);
    options.logFolder = folder;
    options.windowsAtCorner = true;
    const std::unique_ptr<Desktop> desktop = Desktop::Start(DesktopKind::Sway, options);
    const QImage picture = Picture(1);
    const GameLayout client = GameLayout::Client(GameDesign());

    QImage one;  // the sample view at 100 %
    for (const int percent : {100, 125, 150, 175, 200}) {
        const double scale = percent / 100.0;
        ASSERT_TRUE(desktop->SetScale(scale)) << "sway took no scale " << scale;
        ProcessOptions run;
        run.argv = {VARROWIN_PROGRAM};
        run.environment = desktop->ProgramEnvironment();
        run.stderrFile = folder + "/stderr-" + std::to_string(percent) + ".txt";
        Process game(run);

        QImage screen;
        std::optional<QPoint> sample;
        const QImage expected = one.isNull() ? QImage() : AtDeviceScale(one, scale);
        PollUntil(seconds(20), [&] {
            screen = desktop->Screen();
            if (screen.isNull()) {
                return false;
            }
            sample = one.isNull() ? FindSample(screen, picture) : FindExactly(screen, expected);
            return sample.has_value();
        });
        Keep(screen, folder, "screen-" + std::to_string(percent) + ".png");
        Keep(screen.copy(WindowAtCorner(*desktop, scale)), folder,
             "window-" + std::to_string(percent) + ".png");
        ASSERT_TRUE(sample) << "at " << percent << " % the sample view is "
                            << (one.isNull() ? "nowhere on the screen"
                                             : "not the 100 % one in whole device pixels");
        if (one.isNull()) {
            one = screen.copy(QRect(*sample, QSize(128, 128)));
            ASSERT_EQ(SampleProblems(one, QPoint(0, 0), picture), "");
        }
        // The play area, a device pixel in from each edge (its corner is rounded on its own).
        const auto d = [scale](int x) { return static_cast<int>(std::floor(x * scale + 0.5)); };
        const QPoint area = *sample + QPoint(d(client.area.left()) - d(client.sample.left()),
                                             d(client.area.top()) - d(client.sample.top()));
        EXPECT_EQ(
            ForeignColours(screen, QRect(area, QSize(d(128), d(128))).adjusted(1, 1, -1, -1), one),
            "")
            << "at " << percent << " % the play area shows colours that the pictures do not hold";
        EXPECT_EQ(Complaints(game.Stderr()), "") << "Qt complained at " << percent << " %";
    }
}

}  // namespace
}  // namespace e2e
