// End-to-end: light and dark. A settings portal on a private session bus
// (fixtures/settings_portal.py) gives the desktop's colour scheme, as a desktop's
// xdg-desktop-portal does; Qt 6.4 cannot read it, and the game asks the portal itself.
// Asking for dark, the window turns dark; asking for light (or with no portal at all, as
// every other test runs), it stays as it always was. In both, measured on the screen, the
// tiles' bevels are raised (the highlight lighter than the window's face, the face
// lighter than the shadow) and the status text has a contrast of at least 4.5:1 with the
// status bar; the Settings drop-down takes the window's scheme. Leaves <scheme>.png and
// <scheme>-settings.png (the screen with the drop-down) for a person to look at.
#include <QColor>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

using std::chrono::seconds;

// The relative luminance of a colour (WCAG 2).
double Luminance(QRgb rgb) {
    const auto channel = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Scheme {
    const char* name;
    int portal;     // the portal's color-scheme
    bool dark;      // whether the window is to be dark
    bool readOnly;  // a portal of version 1, without ReadOne (Debian 12's)
};

class ColorSchemeTest : public testing::TestWithParam<Scheme> {};

TEST_P(ColorSchemeTest, TheWindowFollowsWithRaisedBevelsAndLegibleText) {
    const Scheme scheme = GetParam();
    const std::string folder = TestFolder();
    XSessionOptions options;
    options.screen = {400, 500};
    XSession session(options);
    SessionBus bus(session.ProgramEnvironment(), folder + "/bus.log");
    ProcessOptions portal;
    const std::string ready = folder + "/portal-ready";
    // Debian's own Python, which has the GObject binding (python3-gi).
    portal.argv = {"/usr/bin/python3", VARROWIN_E2E_FIXTURES "/settings_portal.py",
                   std::to_string(scheme.portal), ready};
    if (scheme.readOnly) {
        portal.argv.emplace_back("read-only");
    }
    portal.environment = bus.ClientEnvironment();
    portal.stderrFile = folder + "/portal.log";
    Process portalProcess(portal);
    ASSERT_TRUE(PollUntil(seconds(10), [&] { return std::filesystem::exists(ready); }))
        << "the settings portal did not start: " << portalProcess.Stderr();

    GameOptions game = GameIn(folder);
    game.environment = bus.ClientEnvironment();
    Game g(session, game);
    // The status bar's text: a double click on the sample view.
    const QImage before = g.Still();
    g.X().MoveTo(g.Window(), g.Layout().sample.center());
    g.X().Click(1, 2, std::chrono::milliseconds(80));
    const QImage shot = g.Changed(before);
    Keep(shot, folder, std::string(scheme.name) + ".png");

    const GameLayout& layout = g.Layout();
    const QRgb face = shot.pixel(layout.area.left() - 4, layout.area.top() + 10);
    EXPECT_EQ(QColor(face).lightness() < 128, scheme.dark)
        << "the window's face is " << QColor(face).name().toStdString();
    // The bevels of a tile of the play area that is not the black cell.
    int checked = 0;
    for (int cell = 0; cell < 16; ++cell) {
        const QPoint corner = layout.area.topLeft() + QPoint(cell % 4 * 32, cell / 4 * 32);
        const QRgb highlight = shot.pixel(corner + QPoint(0, 16));
        const QRgb shadow = shot.pixel(corner + QPoint(31, 16));
        if (qGray(shot.pixel(corner + QPoint(16, 16))) == 0 && highlight == shadow) {
            continue;  // the black cell
        }
        EXPECT_GT(Luminance(highlight), Luminance(face))
            << "cell " << cell << ": highlight " << QColor(highlight).name().toStdString();
        EXPECT_GT(Luminance(face), Luminance(shadow))
            << "cell " << cell << ": shadow " << QColor(shadow).name().toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 15);
    // The status text: its background at the bar's left edge, its text the pixel that
    // differs from that the most.
    const QRect status = layout.status.adjusted(2, 2, -2, -2);
    const QRgb background = shot.pixel(status.left(), status.center().y());
    double best = 1;
    for (int y = status.top(); y <= status.bottom(); ++y) {
        for (int x = status.left(); x <= status.right(); ++x) {
            best = std::max(best, Contrast(shot.pixel(x, y), background));
        }
    }
    EXPECT_GE(best, 4.5) << "the status text on " << QColor(background).name().toStdString();
    // The Settings drop-down ("Settings" lies at 50-90 of the menu bar in any scheme; a
    // reader of its text would look for dark text) takes the same palette.
    g.ClickAt(QPoint(70, layout.menuBar.center().y()));
    const QPoint below = g.Geometry().topLeft() + QPoint(70, layout.menuBar.bottom() + 1);
    std::optional<QImage> screen;
    EXPECT_TRUE(PollUntil(seconds(5), [&] {
        screen = session.X().GrabScreen();
        return screen->pixel(below + QPoint(0, 4)) != shot.pixel(70, layout.menuBar.bottom() + 5);
    })) << "the Settings drop-down did not open";
    Keep(*screen, folder, std::string(scheme.name) + "-settings.png");
    const QRgb menu = screen->pixel(below + QPoint(100, 3));
    EXPECT_EQ(QColor(menu).lightness() < 128, scheme.dark)
        << "the drop-down is " << QColor(menu).name().toStdString();
    session.X().Key("Escape");
    session.X().Close(g.Window());
    EXPECT_EQ(g.ExitWithin(), 0);
}

INSTANTIATE_TEST_SUITE_P(Schemes, ColorSchemeTest,
                         testing::Values(Scheme{"dark", 1, true, false},
                                         Scheme{"light", 2, false, false},
                                         Scheme{"none", 0, false, false},
                                         Scheme{"dark_version_1", 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
