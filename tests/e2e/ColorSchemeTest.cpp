// End-to-end: light and dark. A settings portal on a private session bus
// (fixtures/settings_portal.py) gives the desktop's colour scheme, as a desktop's
// xdg-desktop-portal does; Qt 6.4 cannot read it, and the game asks the portal itself.
// Asking for dark, the window turns dark; asking for light (or with no portal at all, as
// every other test runs), it stays as it always was. In both, measured on the screen, the
// tiles' bevels are raised (the highlight lighter than the window's face, the face
// lighter than the shadow) and the status text has a contrast of at least 4.5:1 with the
// status bar; the Settings drop-down and the About window (its face, its texts, its
// button) take the window's scheme. A change of the scheme while the game runs, with
// About open, turns all of it dark and back to exactly the light pixels it had. Leaves
// <scheme>.png, <scheme>-settings.png (the screen with the drop-down) and
// <scheme>-about.png, and change-*.png, for a person to look at.
#include <QColor>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

using std::chrono::seconds;

constexpr const char* kAboutTitle = "About Varrowin";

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

std::string Name(QRgb rgb) {
    return QColor(rgb).name().toStdString();
}

bool Dark(QRgb rgb) {
    return QColor(rgb).lightness() < 128;
}

// The highest contrast of a pixel of the area with `background`: that of its text.
double TextContrast(const QImage& shot, QRect area, QRgb background) {
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            best = std::max(best, Contrast(shot.pixel(x, y), background));
        }
    }
    return best;
}

// The game window in the scheme: its face dark or light, the bevels of the 15 tiles
// raised, the status text (which the test has put there) legible.
void ExpectGameWindow(const QImage& shot, const GameLayout& layout, bool dark,
                      const std::string& when) {
    const QRgb face = shot.pixel(layout.area.left() - 4, layout.area.top() + 10);
    EXPECT_EQ(Dark(face), dark) << when << ": the window's face is " << Name(face);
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
            << when << ", cell " << cell << ": highlight " << Name(highlight);
        EXPECT_GT(Luminance(face), Luminance(shadow))
            << when << ", cell " << cell << ": shadow " << Name(shadow);
        ++checked;
    }
    EXPECT_EQ(checked, 15) << when;
    // The status text: its background at the bar's left edge, its text the pixel that
    // differs from that the most.
    const QRect status = layout.status.adjusted(2, 2, -2, -2);
    const QRgb background = shot.pixel(status.left(), status.center().y());
    EXPECT_GE(TextContrast(shot, status, background), 4.5)
        << when << ": the status text on " << Name(background);
}

// The About window in the scheme: its face, its three labels legible on it, the home
// page's box in the face's colour (as its design asks) with legible text, the OK button
// dark or light with a legible caption.
void ExpectAbout(const QImage& about, bool dark, const std::string& when) {
    const Design design = AboutDesign();
    const QRect image = design.Bounds("Image_about");
    const QRgb face = about.pixel(image.right() + 2, image.center().y());
    EXPECT_EQ(Dark(face), dark) << when << ": About's face is " << Name(face);
    // The labels' own areas, off the picture (which the home page's label touches).
    for (const char* label : {"LabelAbout", "Lbl_ver", "Label_HP"}) {
        const QRect area = design.Bounds(label).intersected(QRect(0, 0, 326, 192));
        const QRect text = area.top() <= image.bottom() && area.bottom() > image.bottom()
                               ? area.adjusted(0, image.bottom() + 1 - area.top(), 0, 0)
                               : area;
        EXPECT_GE(TextContrast(about, text, face), 4.5) << when << ": " << label;
    }
    const QRect url = design.Bounds("Ed_URL");
    const QRgb box = about.pixel(url.left() + 1, url.top() + 1);
    EXPECT_EQ(Name(box), Name(face)) << when << ": the home page's box";
    EXPECT_GE(TextContrast(about, url, box), 4.5) << when << ": the home page";
    const QRect ok = design.Bounds("Btn_Close").adjusted(3, 3, -3, -3);
    const QRgb button = about.pixel(ok.left() + 3, ok.center().y());
    EXPECT_EQ(Dark(button), dark) << when << ": the OK button is " << Name(button);
    EXPECT_GE(TextContrast(about, ok, button), 4.5) << when << ": the OK button's caption";
}

// A settings portal of the test's own on the bus, answering `scheme`.
std::unique_ptr<Process> StartPortal(const SessionBus& bus, const std::string& folder, int scheme,
                                     bool readOnly) {
    ProcessOptions portal;
    const std::string ready = folder + "/portal-ready";
    // Debian's own Python, which has the GObject binding (python3-gi).
    portal.argv = {"/usr/bin/python3", VARROWIN_E2E_FIXTURES "/settings_portal.py",
                   std::to_string(scheme), ready};
    if (readOnly) {
        portal.argv.emplace_back("read-only");
    }
    portal.environment = bus.ClientEnvironment();
    portal.stderrFile = folder + "/portal.log";
    auto process = std::make_unique<Process>(portal);
    if (!PollUntil(seconds(10), [&] { return std::filesystem::exists(ready); })) {
        ADD_FAILURE() << "the settings portal did not start: " << process->Stderr();
    }
    return process;
}

// Opens the Settings drop-down with a click and waits for it; returns the screen then
// and the point of the drop-down's face to read (in screen coordinates).
std::pair<QImage, QPoint> OpenSettings(XSession& session, Game& g) {
    const GameLayout& layout = g.Layout();
    const QImage shot = g.Shot();
    // "Settings" lies at 50-90 of the menu bar in any scheme; a reader of its text would
    // look for dark text.
    g.ClickAt(QPoint(70, layout.menuBar.center().y()));
    const QPoint below = g.Geometry().topLeft() + QPoint(70, layout.menuBar.bottom() + 1);
    std::optional<QImage> screen;
    EXPECT_TRUE(PollUntil(seconds(5), [&] {
        screen = session.X().GrabScreen();
        return screen->pixel(below + QPoint(0, 4)) != shot.pixel(70, layout.menuBar.bottom() + 5);
    })) << "the Settings drop-down did not open";
    return {*screen, below + QPoint(100, 3)};
}

// With Settings open: chooses its last item, "About...", from the keyboard, and waits
// for the About window to show and stand still.
WindowId ChooseAbout(XSession& session) {
    session.X().Key("Up");
    session.X().Key("Return");
    const std::optional<WindowId> about = session.X().WaitForWindow(kAboutTitle, seconds(10));
    if (!about) {
        ADD_FAILURE() << "the About window did not appear";
        return 0;
    }
    EXPECT_TRUE(session.X().WaitStill(*about)) << "the About window kept changing";
    return *about;
}

// Closes the drop-down from the keyboard, as the keyboard leaves the menu bar, and puts
// the pointer back on the sample view.
void CloseSettings(Game& g) {
    g.X().Key("Escape");
    EXPECT_TRUE(g.X().WaitStill(g.Window()));
    g.X().MoveTo(g.Window(), g.Layout().sample.center());
}

// The status bar's text: a double click on the sample view; the window then.
QImage WithStatusText(Game& g) {
    const QImage before = g.Still();
    g.X().MoveTo(g.Window(), g.Layout().sample.center());
    g.X().Click(1, 2, std::chrono::milliseconds(80));
    return g.Changed(before);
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
    const std::unique_ptr<Process> portal =
        StartPortal(bus, folder, scheme.portal, scheme.readOnly);

    GameOptions game = GameIn(folder);
    game.environment = bus.ClientEnvironment();
    Game g(session, game);
    const QImage shot = WithStatusText(g);
    Keep(shot, folder, std::string(scheme.name) + ".png");
    ExpectGameWindow(shot, g.Layout(), scheme.dark, scheme.name);

    // The Settings drop-down takes the same palette.
    const auto [screen, menu] = OpenSettings(session, g);
    Keep(screen, folder, std::string(scheme.name) + "-settings.png");
    EXPECT_EQ(Dark(screen.pixel(menu)), scheme.dark)
        << "the drop-down is " << Name(screen.pixel(menu));
    // So does About.
    const WindowId about = ChooseAbout(session);
    const QImage aboutShot = session.X().Grab(about);
    Keep(aboutShot, folder, std::string(scheme.name) + "-about.png");
    ExpectAbout(aboutShot, scheme.dark, scheme.name);
    session.X().Key("Return");  // OK, which has the focus
    EXPECT_TRUE(PollUntil(seconds(5), [&] {
        return session.X().WindowsNamed(kAboutTitle).empty();
    })) << "About did not close";
    session.X().Close(g.Window());
    EXPECT_EQ(g.ExitWithin(), 0);
}

INSTANTIATE_TEST_SUITE_P(Schemes, ColorSchemeTest,
                         testing::Values(Scheme{"dark", 1, true, false},
                                         Scheme{"light", 2, false, false},
                                         Scheme{"none", 0, false, false},
                                         Scheme{"dark_version_1", 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop's scheme changes while the game runs, with About open over it: light,
// dark, light, from a portal started after the game. Dark, the game window (its tiles'
// bevels drawn anew), About and the drop-down are dark; light again, each is exactly as
// it was before.
TEST(ColorSchemeChangeTest, TheWindowsTurnDarkAndBackToTheirLightPixels) {
    const std::string folder = TestFolder();
    XSessionOptions options;
    options.screen = {400, 500};
    XSession session(options);
    SessionBus bus(session.ProgramEnvironment(), folder + "/bus.log");
    GameOptions game = GameIn(folder);
    game.environment = bus.ClientEnvironment();
    Game g(session, game);
    // The portal comes after the game, as one started on demand does: the game hears it
    // all the same. (The test on weston starts it first.)
    const std::unique_ptr<Process> portal = StartPortal(bus, folder, 2, false);
    XDisplay& x = session.X();
    const GameLayout& layout = g.Layout();
    const auto gameFace = [&](const QImage& shot) {
        return shot.pixel(layout.area.left() - 4, layout.area.top() + 10);
    };
    const QRect aboutImage = AboutDesign().Bounds("Image_about");
    const auto aboutFace = [&](const QImage& shot) {
        return shot.pixel(aboutImage.right() + 2, aboutImage.center().y());
    };

    // The window light, as the drop-down leaves it, with the status text.
    WithStatusText(g);
    const auto [lightScreen, menu] = OpenSettings(session, g);
    const QRgb lightMenu = lightScreen.pixel(menu);
    CloseSettings(g);
    const QImage light = g.Still();
    OpenSettings(session, g);
    const WindowId about = ChooseAbout(session);
    const QImage lightAbout = x.Grab(about);
    const QImage lightUnder = g.Still();  // the game window beneath the modal About
    Keep(lightUnder, folder, "change-light.png");

    // Dark: both windows change, and stand still dark.
    portal->Signal(SIGUSR1);
    EXPECT_TRUE(PollUntil(seconds(10), [&] {
        const QImage a = x.Grab(about);
        const QImage w = g.Shot();
        return !a.isNull() && !w.isNull() && Dark(aboutFace(a)) && Dark(gameFace(w));
    })) << "the windows did not turn dark";
    Keep(g.Still(), folder, "change-dark.png");  // About hides much of it: checked below
    const std::optional<QImage> darkAbout = x.WaitStill(about);
    ASSERT_TRUE(darkAbout);
    Keep(*darkAbout, folder, "change-dark-about.png");
    ExpectAbout(*darkAbout, true, "turned dark");

    // Light again: exactly the pixels of before.
    portal->Signal(SIGUSR2);
    EXPECT_TRUE(PollUntil(seconds(10), [&] {
        return x.Grab(about) == lightAbout && g.Shot() == lightUnder;
    })) << "the windows did not come back to their light pixels";
    Keep(g.Shot(), folder, "change-light-again.png");

    // With About closed, dark once more: the drop-down is dark; light: the window is
    // exactly as it was, and the drop-down as light as it was.
    x.Key("Return");  // OK, which has the focus
    ASSERT_TRUE(PollUntil(seconds(5), [&] { return x.WindowsNamed(kAboutTitle).empty(); }))
        << "About did not close";
    portal->Signal(SIGUSR1);
    EXPECT_TRUE(PollUntil(seconds(10), [&] { return Dark(gameFace(g.Shot())); }))
        << "the window did not turn dark";
    ExpectGameWindow(g.Still(), layout, true, "turned dark");
    const auto [darkScreen, darkMenu] = OpenSettings(session, g);
    Keep(darkScreen, folder, "change-dark-settings.png");
    EXPECT_TRUE(Dark(darkScreen.pixel(darkMenu))) << Name(darkScreen.pixel(darkMenu));
    CloseSettings(g);
    portal->Signal(SIGUSR2);
    QImage end;
    EXPECT_TRUE(PollUntil(seconds(10), [&] {
        end = g.Shot();
        return end == light;
    })) << "the window did not come back to its light pixels";
    Keep(end, folder, "change-light-end.png");
    const auto [againScreen, againMenu] = OpenSettings(session, g);
    EXPECT_EQ(Name(againScreen.pixel(againMenu)), Name(lightMenu));
    CloseSettings(g);
    x.Close(g.Window());
    EXPECT_EQ(g.ExitWithin(), 0);
}

// On Wayland, where the compositor draws no decoration (weston here, as GNOME's mutter),
// Qt draws the title bar itself from the application's palette: light at start, dark
// with the window once the desktop turns dark, and back to exactly the light screen.
TEST(ColorSchemeChangeTest, QtsOwnTitleBarTurnsWithTheWindow) {
    const std::string folder = TestFolder();
    WestonOptions westonOptions;
    westonOptions.logFolder = folder;
    WestonSession weston(westonOptions);
    SessionBus bus(weston.ProgramEnvironment(), folder + "/bus.log");
    const std::unique_ptr<Process> portal = StartPortal(bus, folder, 2, false);
    ProcessOptions run;
    run.argv = {VARROWIN_PROGRAM};
    run.environment = weston.ProgramEnvironment();
    for (const auto& change : bus.ClientEnvironment()) {
        run.environment.push_back(change);
    }
    // The bus's client has a runtime folder of its own: weston's socket by its path.
    run.environment.emplace_back("WAYLAND_DISPLAY",
                                 weston.RuntimeFolder() + "/" + weston.SocketName());
    run.stderrFile = folder + "/stderr.txt";
    Process game(run);

    // The title bar's colour: the commonest of a row 8 pixels below the decoration's top
    // (where, up from the window's client area, the screen's background starts); the
    // window's face; and the window below its title bar, which is 30 pixels high (Qt's
    // own decoration's).
    struct Seen {
        QRgb title;
        QRgb face;
        QImage window;
    };
    const GameLayout layout = GameLayout::Client(GameDesign());
    const QImage picture = Picture(1);
    const auto see = [&](const QImage& screen) -> std::optional<Seen> {
        const std::optional<QPoint> sample = FindSample(screen, picture, 4);
        if (!sample) {
            return std::nullopt;
        }
        const QPoint client = *sample - layout.sample.topLeft();
        const QRgb background = screen.pixel(1, 1);
        const int x = client.x() + layout.client.width() - 20;
        int top = client.y() - 1;
        while (top > 0 && screen.pixel(x, top - 1) != background) {
            --top;
        }
        std::map<QRgb, int> row;
        for (int at = client.x(); at < client.x() + layout.client.width(); ++at) {
            ++row[screen.pixel(at, top + 8)];
        }
        const auto title = std::max_element(row.begin(), row.end(),
                                            [](auto a, auto b) { return a.second < b.second; });
        const QRect below(client.x(), top + 30, layout.client.width(),
                          client.y() + layout.client.height() - top - 30);
        return Seen{title->first, screen.pixel(client + layout.area.topLeft() + QPoint(-4, 10)),
                    screen.copy(below)};
    };
    std::optional<Seen> light;
    std::optional<QImage> screen;
    ASSERT_TRUE(PollUntil(seconds(20), [&] {
        screen = weston.WaitStill();
        light = screen ? see(*screen) : std::nullopt;
        return light.has_value();
    })) << "the game did not show";
    Keep(*screen, folder, "wayland-light.png");
    EXPECT_FALSE(Dark(light->title)) << "light: the title bar is " << Name(light->title);
    EXPECT_FALSE(Dark(light->face)) << "light: the window is " << Name(light->face);

    std::optional<Seen> now;
    portal->Signal(SIGUSR1);
    EXPECT_TRUE(PollUntil(seconds(10),
                          [&] {
                              screen = weston.WaitStill();
                              now = screen ? see(*screen) : std::nullopt;
                              return now && Dark(now->title) && Dark(now->face);
                          }))
        << "the title bar and the window did not both turn dark: "
        << (now ? Name(now->title) + ", " + Name(now->face) : "no window");
    Keep(screen.value_or(QImage()), folder, "wayland-dark.png");

    // Light again: the window exactly as it was, under a light title bar (whose title
    // Qt lays out anew as it makes the decoration again, a pixel apart).
    portal->Signal(SIGUSR2);
    EXPECT_TRUE(PollUntil(seconds(10), [&] {
        screen = weston.WaitStill();
        now = screen ? see(*screen) : std::nullopt;
        return now && now->window == light->window && !Dark(now->title);
    })) << "the window did not come back to its light pixels";
    Keep(screen.value_or(QImage()), folder, "wayland-light-again.png");
    game.Signal(SIGTERM);
    EXPECT_TRUE(game.ExitWithin(seconds(5))) << "the game did not end";
}

}  // namespace
}  // namespace e2e
