// End-to-end on the desktops' own compositors, each started headless once (GNOME's
// shell, KDE Plasma's kwin, sway, and Xfce's xfwm4 on Xvfb): the game opens there with
// its title, its application id (which ties it to its desktop entry and icon) and its
// board; a slide is seen on the screen frame by frame; About opens centred and modal
// and closes; Exit ends it with 0; it maps no part of a GPU stack. Last, the start-up
// time and resident memory of the game, sgt-fifteen and gnome-taquin started the same
// way there are printed, as figures (no threshold). What a desktop cannot show here is
// printed as not checked. A desktop that is not installed, or older than the harness
// drives, is skipped with the reason.
//
// Leaves start.png, about.png and slid.png (the screen) for a person to look at, where
// the desktop shows its screen.
#include <unistd.h>

#include <QColor>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/e2e/E2eTest.h"
#include "tests/testkit/ProcFigures.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// The compositor's screen may be off by a few steps in a colour channel.
constexpr int kTolerance = 4;
constexpr const char* kAboutTitle = "About Varrowin";

struct Case {
    DesktopKind kind;
    std::string appId;  // as the desktop lists the game's window
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << NameOf(c.kind);
}

// What a desktop could not show here, printed once the test ends.
class NotChecked {
  public:
    void Add(const std::string& what) { items_.push_back(what); }
    ~NotChecked() {
        for (const std::string& item : items_) {
            std::cout << "[ NOT CHECKED ] " << item << "\n";
        }
    }

  private:
    std::vector<std::string> items_;
};

std::string Describe(const std::vector<DesktopWindow>& windows) {
    std::ostringstream out;
    for (const DesktopWindow& w : windows) {
        out << "\"" << w.title << "\" (" << w.appId << ") " << w.rect.width() << "x"
            << w.rect.height() << "+" << w.rect.x() << "+" << w.rect.y() << "\n";
    }
    return out.str();
}

// The middle of a rectangle, in twice its units (exact for odd sizes).
QPoint Middle2(QRect r) {
    return {2 * r.x() + r.width(), 2 * r.y() + r.height()};
}

// The number of wl_surface commits in a client's protocol log (WAYLAND_DEBUG=client).
int Commits(const std::string& log) {
    const std::string requests = ProtocolRequests(log);
    int count = 0;
    for (auto at = requests.find(".commit()"); at != std::string::npos;
         at = requests.find(".commit()", at + 1)) {
        ++count;
    }
    return count;
}

// The pointer buttons the game has been told of, in its protocol log (WAYLAND_DEBUG).
int Buttons(const std::string& log) {
    int count = 0;
    for (auto at = log.find(".button("); at != std::string::npos;
         at = log.find(".button(", at + 1)) {
        auto start = at;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(log[start - 1])) != 0) {
            --start;
        }
        const std::string object = "wl_pointer@";
        count += start >= object.size() &&
                 log.compare(start - object.size(), object.size(), object) == 0;
    }
    return count;
}

// Whether the last configure a client acknowledged in its protocol log (WAYLAND_DEBUG) has
// been answered by a commit: a compositor applies what it configured with the commit that
// follows the acknowledgement (mutter places a new window only then).
bool LastConfigureAnswered(const std::string& log) {
    const std::string requests = ProtocolRequests(log);
    const auto ack = requests.rfind(".ack_configure(");
    return ack == std::string::npos || requests.find(".commit()", ack) != std::string::npos;
}

// The board's cells as the screen shows them at `area` (the play area's top-left).
Cells BoardOn(const QImage& screen, QPoint area) {
    return ReadBoard(screen, area, Picture(1), kTolerance);
}

// A cell beside the empty one, whose press slides it: (column, row).
QPoint BesideBlank(int blank) {
    const int column = blank % 4, row = blank / 4;
    return column > 0 ? QPoint(column - 1, row) : QPoint(column + 1, row);
}

// The arrow that slides that cell's tile into the empty cell (the Normal mapping: the
// arrow gives the way the tile moves).
std::string ArrowFor(int blank) {
    return blank % 4 > 0 ? "Right" : "Left";
}

// The slide of the tile beside the empty cell, by a click of the desktop's pointer on
// it, or where the desktop has no pointer to give (sway's headless seat), by the arrow
// key. Whether it was clicked.
bool Slide(Desktop& desktop, QPoint at, int blank) {
    if (desktop.Click(at)) {
        return true;
    }
    EXPECT_TRUE(desktop.Key(ArrowFor(blank))) << "the desktop took neither a click nor a key";
    return false;
}

// ---------------------------------------------------------------------------------
// Start-up and memory, the same way for each program: from exec until the desktop lists
// a window of its title, and its resident memory two seconds later.

struct Figures {
    std::vector<double> startupMs;
    std::vector<double> rssMiB;
};

std::optional<Figures> Measure(Desktop& desktop, const std::vector<std::string>& argv,
                               const std::string& title, int runs, const std::string& folder) {
    Figures figures;
    for (int i = 0; i < runs; ++i) {
        ProcessOptions run;
        run.argv = argv;
        run.environment = desktop.ProgramEnvironment();
        run.stderrFile = folder + "/figures-stderr.txt";
        const auto start = Clock::now();
        Process program(run);
        std::optional<Clock::time_point> shown;
        PollUntil(
            Scaled(seconds(20)),
            [&] {
                for (const DesktopWindow& w :
                     desktop.Windows().value_or(std::vector<DesktopWindow>{})) {
                    if (w.title == title) {
                        shown = Clock::now();
                        return true;
                    }
                }
                return !program.Running();
            },
            milliseconds(5));
        if (!shown) {
            std::cout << argv[0] << ": no window \"" << title << "\" listed; windows:\n"
                      << Describe(desktop.Windows().value_or(std::vector<DesktopWindow>{}));
            return std::nullopt;
        }
        figures.startupMs.push_back(
            std::chrono::duration<double, std::milli>(*shown - start).count());
        std::this_thread::sleep_until(*shown + seconds(2));
        figures.rssMiB.push_back(static_cast<double>(bench::ResidentKiB(program.Pid())) / 1024);
        program.Signal(SIGTERM);
        program.ExitWithin(seconds(5));
        // The window gone before the next start, so that the next listing is its own.
        PollUntil(Scaled(seconds(5)),
                  [&] { return !desktop.WaitForWindow(title, milliseconds(0)); });
    }
    return figures;
}

void ReportFigures(Desktop& desktop, const std::string& folder) {
    struct Program {
        std::string name;
        std::vector<std::string> argv;
        std::string title;
    };
    const std::vector<Program> programs = {
        {"varrowin", {VARROWIN_PROGRAM}, Game::kTitle},
        {"sgt-fifteen", {"/usr/games/sgt-fifteen"}, "Fifteen"},
        {"gnome-taquin", {"/usr/games/gnome-taquin", "--fifteen"}, "Taquin"},
    };
    constexpr int kRuns = 3;
    std::cout << "[ FIGURES ] " << NameOf(desktop.Kind()) << " (" << desktop.Version()
              << "), median of " << kRuns
              << " starts: start-up (exec until the desktop lists the window), resident "
                 "memory 2 s later\n";
    for (const Program& p : programs) {
        if (access(p.argv[0].c_str(), X_OK) != 0) {
            std::cout << "[ FIGURES ] " << p.name << ": not installed\n";
            continue;
        }
        const std::optional<Figures> f = Measure(desktop, p.argv, p.title, kRuns, folder);
        if (!f) {
            std::cout << "[ FIGURES ] " << p.name << ": not measured (no window listed)\n";
            continue;
        }
        std::cout << "[ FIGURES ] " << p.name << ": start-up " << Median(f->startupMs)
                  << " ms, resident " << Median(f->rssMiB) << " MiB\n";
        testing::Test::RecordProperty(NameOf(desktop.Kind()) + "_" + p.name + "_startup_ms",
                                      std::to_string(Median(f->startupMs)));
        testing::Test::RecordProperty(NameOf(desktop.Kind()) + "_" + p.name + "_rss_mib",
                                      std::to_string(Median(f->rssMiB)));
    }
}

// ---------------------------------------------------------------------------------

class DesktopTest : public testing::TestWithParam<Case> {};

TEST_P(DesktopTest, TheGameOnTheDesktopsOwnCompositor) {
    const Case c = GetParam();
    const std::string unavailable = Desktop::Unavailable(c.kind);
    if (!unavailable.empty()) {
        GTEST_SKIP() << NameOf(c.kind) << " not tested here: " << unavailable;
    }
    NotChecked notChecked;
    const std::string folder = TestFolder();
    DesktopOptions options;
    options.logFolder = folder;
    options.program = VARROWIN_PROGRAM;
    const std::unique_ptr<Desktop> desktop = Desktop::Start(c.kind, options);
    std::cout << "[ DESKTOP ] " << NameOf(c.kind) << ": " << desktop->Version() << "\n";

    // The game, with the input plugin for what the desktop takes no input for, and its
    // requests to a Wayland compositor logged.
    InputChannel input(folder + "/commands.txt");
    ProcessOptions run = GameWithInput(desktop->ProgramEnvironment(), input);
    if (desktop->Wayland()) {
        run.environment.emplace_back("WAYLAND_DEBUG", "client");
    }
    run.stderrFile = folder + "/stderr.txt";
    Process game(run);

    // Its window, as the desktop lists it: title and application id.
    const std::optional<DesktopWindow> window = desktop->WaitForWindow(Game::kTitle, seconds(20));
    ASSERT_TRUE(window) << "the desktop lists no window \"Varrowin\"; it lists:\n"
                        << Describe(desktop->Windows().value_or(std::vector<DesktopWindow>{}));
    EXPECT_EQ(window->appId, c.appId) << "the application id the desktop knows the game by";
    if (desktop->Wayland()) {
        EXPECT_NE(ProtocolRequests(game.Stderr()).find(".set_app_id(\"org.example.varrowin\")"),
                  std::string::npos)
            << "the window carries no application id";
    } else {
        XSession& x = *XSessionOf(*desktop);
        const std::optional<WindowId> id = x.X().WaitForWindow(Game::kTitle, seconds(5));
        ASSERT_TRUE(id);
        // The icon follows the window's first frame.
        EXPECT_TRUE(PollUntil(Scaled(seconds(5)), [&] {
            return x.X().HasProperty(*id, "_NET_WM_ICON");
        })) << "the window has no icon";
    }

    // The board on the screen.
    const GameLayout layout = GameLayout::Client(GameDesign());
    const QImage picture = Picture(1);
    QImage start;
    std::optional<QPoint> client;  // the client area's top-left below the menu bar
    const bool shows = !desktop->Screen().isNull();
    if (shows) {
        std::string problems = "the sample view did not show";
        PollUntil(Scaled(seconds(20)), [&] {
            const std::optional<QImage> still = desktop->WaitStill(seconds(5));
            if (!still) {
                return false;
            }
            start = *still;
            const std::optional<QPoint> sample = FindSample(start, picture, kTolerance);
            if (!sample) {
                return false;
            }
            // A shell may place the window again after its first frames (mutter 43 does):
            // the same place in two screens half a second apart.
            const std::optional<QPoint> before = client;
            client = *sample - layout.sample.topLeft();
            problems =
                BoardProblems(start, *client + layout.area.topLeft(), picture, false, kTolerance);
            if (problems.empty() && client != before) {
                problems = "the window moved";
                std::this_thread::sleep_for(milliseconds(500));
            }
            return problems.empty();
        });
        Keep(start, folder, "start.png");
        ASSERT_EQ(problems, "") << "the board on the screen";
    } else {
        notChecked.Add(NameOf(c.kind) + ": the board, a slide and About on the screen (the " +
                       "compositor gives no screenshot here)");
    }

    // The window's answer to the compositor's last configure: a frame committed after it.
    if (desktop->Wayland()) {
        EXPECT_TRUE(PollUntil(Scaled(seconds(2)), [&] {
            return LastConfigureAnswered(game.Stderr());
        })) << "the game acknowledged a configure and committed no frame after it";
    }

    // A slide, seen frame by frame: a press on the cell beside the empty one, by the
    // desktop's own pointer where it takes one; the screen (or, where none can be seen,
    // the frames the game hands the compositor) taken until it stands still.
    if (client) {
        const Cells before = BoardOn(start, *client + layout.area.topLeft());
        const std::optional<int> blank = BlankOf(before);
        ASSERT_TRUE(blank) << Format(before);
        const QPoint cell = BesideBlank(*blank);
        const QPoint at = *client + layout.Cell(cell.x(), cell.y());
        const QRect area(*client + layout.area.topLeft(), layout.area.size());
        const QImage first = start.copy(area);
        std::vector<QImage> frames;
        const int commits = Commits(game.Stderr());
        Slide(*desktop, at, *blank);
        const auto limit = Clock::now() + Scaled(seconds(10));
        int same = 0;
        while (Clock::now() < limit && same < 10) {
            QImage now = desktop->ScreenArea(area);
            if (now.size() != area.size()) {
                continue;
            }
            if (frames.empty() ? now != first : now != frames.back()) {
                frames.push_back(now);
                same = 0;
            } else if (!frames.empty()) {
                ++same;
            }
        }
        ASSERT_FALSE(frames.empty()) << "the press moved nothing on the screen";
        // The board once the screen stands still again.
        const std::optional<QImage> still = desktop->WaitStill();
        ASSERT_TRUE(still) << "the screen kept changing";
        start = *still;
        // Found again: a shell may have placed the window anew meanwhile.
        const std::optional<QPoint> sample = FindSample(start, picture, kTolerance);
        ASSERT_TRUE(sample) << "the game is no longer on the screen";
        if (*sample - layout.sample.topLeft() != *client) {
            std::cout << "[ SLIDE ] " << NameOf(c.kind) << ": the window was moved\n";
            client = *sample - layout.sample.topLeft();
        }
        const Cells after = BoardOn(start, *client + layout.area.topLeft());
        Cells expected = before;
        const int moved = cell.y() * 4 + cell.x();
        std::swap(expected[static_cast<std::size_t>(*blank)],
                  expected[static_cast<std::size_t>(moved)]);
        EXPECT_EQ(Format(after), Format(expected)) << "the board after the slide";
        // Between the two boards, frames with the tile on its way: on the screen as often
        // as it can be taken (a compositor's screenshot over D-Bus or grim takes tens of
        // milliseconds, more on a busy machine), and on Wayland each frame the game
        // handed the compositor.
        const int between = static_cast<int>(frames.size()) - 1;
        std::cout << "[ SLIDE ] " << NameOf(c.kind) << ": " << between
                  << " frames seen between the two boards\n";
        if (desktop->Wayland()) {
            const int handed = Commits(game.Stderr()) - commits;
            std::cout << "[ SLIDE ] " << NameOf(c.kind) << ": " << handed
                      << " frames handed to the compositor\n";
            EXPECT_GE(between, 1) << "no frame of the slide was seen on the screen";
            EXPECT_GE(handed, 10) << "the slide was not handed over frame by frame";
        } else {
            EXPECT_GE(between, 2) << "the slide was not seen frame by frame";
        }
        Keep(start, folder, "slid.png");
    } else if (desktop->Wayland()) {
        // The frames the game hands the compositor for one slide.
        // A press on each cell in turn until one beside the empty cell slides.
        const int before = Commits(game.Stderr());
        bool slid = false;
        for (int cell = 0; cell < 16 && !slid; ++cell) {
            const QPoint at = layout.Cell(cell);
            ASSERT_TRUE(
                input.Send("press " + std::to_string(at.x()) + " " + std::to_string(at.y())));
            slid =
                PollUntil(milliseconds(500), [&] { return Commits(game.Stderr()) - before > 2; });
        }
        // Until the frames stop coming.
        PollUntil(Scaled(seconds(2)), [&] {
            const int now = Commits(game.Stderr());
            std::this_thread::sleep_for(milliseconds(200));
            return Commits(game.Stderr()) == now;
        });
        const int frames = Commits(game.Stderr()) - before;
        std::cout << "[ SLIDE ] " << NameOf(c.kind) << ": " << frames
                  << " frames handed to the compositor (not seen on a screen)\n";
        EXPECT_GE(frames, 10) << "the slide was not handed over frame by frame";
    }

    // About opens, modal and centred, and closes.
    ASSERT_TRUE(input.Send("action About..."));
    const std::optional<DesktopWindow> about = desktop->WaitForWindow(kAboutTitle, seconds(10));
    ASSERT_TRUE(about) << "no About window listed:\n"
                       << Describe(desktop->Windows().value_or(std::vector<DesktopWindow>{}));
    const std::vector<DesktopWindow> windows =
        desktop->Windows().value_or(std::vector<DesktopWindow>{});
    // A Wayland compositor learns that a dialog is modal through xdg-dialog-v1, where
    // Qt speaks it; Qt blocks the input to the game window itself in any case (below).
    const bool toldModal =
        !desktop->Wayland() ||
        ProtocolRequests(game.Stderr()).find("xdg_wm_dialog_v1@") != std::string::npos;
    if (about->modal && toldModal) {
        EXPECT_TRUE(*about->modal) << "the desktop does not take the About window as modal";
    } else if (about->modal) {
        notChecked.Add(NameOf(c.kind) +
                       ": that the compositor takes About as modal (Qt tells it no modal "
                       "dialog: no xdg-dialog-v1)");
    }
    QImage aboutScreen;
    if (shows) {
        const std::optional<QImage> still = desktop->WaitStill();
        ASSERT_TRUE(still);
        aboutScreen = *still;
        Keep(aboutScreen, folder, "about.png");
    }
    // Centred: on the screen, or over the game window, as the desktop places dialogs.
    std::optional<QRect> aboutRect, gameRect;
    if (about->placed) {
        aboutRect = about->rect;
        for (const DesktopWindow& w : windows) {
            if (w.title == Game::kTitle) {
                gameRect = w.rect;
            }
        }
    } else if (shows) {
        // Where the shell tells no place, the About picture on the screen gives it.
        const QImage aboutPicture(VARROWIN_RESOURCE_DIR "/about.bmp");
        const QRect image = AboutDesign().Bounds("Image_about");
        for (int y = 0; y + aboutPicture.height() <= aboutScreen.height() && !aboutRect; ++y) {
            for (int x = 0; x + aboutPicture.width() <= aboutScreen.width(); ++x) {
                if (Near(aboutScreen.pixel(x, y), aboutPicture.pixel(0, 0), kTolerance) &&
                    aboutScreen.copy(x, y, aboutPicture.width(), aboutPicture.height())
                            .convertToFormat(QImage::Format_RGB32) ==
                        aboutPicture.convertToFormat(QImage::Format_RGB32)) {
                    aboutRect = QRect(QPoint(x, y) - image.topLeft(),
                                      AboutLayout::Of(AboutDesign()).client);
                    break;
                }
            }
        }
        gameRect = QRect(*client - QPoint(0, layout.menuHeight), layout.Window());
    }
    if (aboutRect) {
        EXPECT_EQ(aboutRect->size(), AboutLayout::Of(AboutDesign()).client)
            << "the About window's size";
        const QRect screen(QPoint(0, 0), options.screen);
        const QPoint m = Middle2(*aboutRect);
        const bool onScreen = (m - Middle2(screen)).manhattanLength() <= 4;
        const bool overGame = gameRect && std::abs(m.x() - Middle2(*gameRect).x()) <= 4;
        std::cout << "[ ABOUT ] " << NameOf(c.kind) << ": About at " << aboutRect->x() << ","
                  << aboutRect->y() << " " << aboutRect->width() << "x" << aboutRect->height()
                  << (gameRect ? ", the game at " + std::to_string(gameRect->x()) + "," +
                                     std::to_string(gameRect->y())
                               : std::string())
                  << "\n";
        // Mutter places a dialog over its parent where it is told that the dialog is
        // modal; without that, where it finds room, as any window.
        if (c.kind == DesktopKind::Gnome && !toldModal) {
            notChecked.Add(NameOf(c.kind) +
                           ": that About stands centred (Qt tells the shell no modal dialog, "
                           "through xdg-dialog-v1, and the shell places it as any window)");
        } else {
            EXPECT_TRUE(onScreen || overGame)
                << "the About window is centred neither on the screen nor over the game";
        }
    } else {
        notChecked.Add(NameOf(c.kind) + ": where the About window stands");
    }
    // Modal: a press on the game while About is open changes nothing, whether the game
    // had it (on Wayland, its log shows the button's press and release) or the compositor
    // kept it from the game.
    if (client) {
        const Cells before = BoardOn(start, *client + layout.area.topLeft());
        const QPoint cell = BesideBlank(*BlankOf(before));
        const int buttons = Buttons(game.Stderr());
        const bool clicked =
            Slide(*desktop, *client + layout.Cell(cell.x(), cell.y()), *BlankOf(before));
        // A shell that knows About is modal keeps the press from the game itself.
        if (clicked && desktop->Wayland() &&
            !PollUntil(Scaled(seconds(2)), [&] { return Buttons(game.Stderr()) >= buttons + 2; })) {
            std::cout << "[ ABOUT ] " << NameOf(c.kind)
                      << ": the compositor kept the press from the game\n";
        }
        EXPECT_TRUE(desktop->WaitStill());
    }
    ASSERT_TRUE(input.Send("button OK"));
    EXPECT_TRUE(PollUntil(Scaled(seconds(10)), [&] {
        return !desktop->WaitForWindow(kAboutTitle, milliseconds(0));
    })) << "the About window did not close";
    if (client) {
        const std::optional<QImage> now = desktop->WaitStill();
        ASSERT_TRUE(now);
        EXPECT_EQ(Format(BoardOn(*now, *client + layout.area.topLeft())),
                  Format(BoardOn(start, *client + layout.area.topLeft())))
            << "a press on the game moved a tile while About was open";
    } else {
        notChecked.Add(NameOf(c.kind) +
                       ": that a press on the game does nothing while About is open");
    }

    // What the compositor says of itself, and of the protocols it offers.
    const std::string information = desktop->SupportInformation();
    if (!information.empty()) {
        std::ofstream(folder + "/support-information.txt") << information;
        EXPECT_NE(information.find("QPainter"), std::string::npos)
            << "kwin does not composite with QPainter:\n"
            << information.substr(0, 2000);
    }
    if (c.kind == DesktopKind::Plasma) {
        const std::string globals = desktop->WaylandInfo();
        EXPECT_NE(globals.find("zxdg_decoration_manager_v1"), std::string::npos)
            << "kwin offers no server-side decoration:\n"
            << globals;
        const std::string requests = ProtocolRequests(game.Stderr());
        EXPECT_NE(requests.find("zxdg_decoration_manager_v1@"), std::string::npos)
            << "the game asks for no server-side decoration";
        const std::string log = game.Stderr();
        EXPECT_NE(log.find("zxdg_toplevel_decoration_v1"), std::string::npos);
    }

    // The entry points for the scale and the colour scheme, where the desktop has them
    // while it runs: the game redrawn at 150 % (which mutter offers on a 1280x800
    // screen, where 200 % would leave it less than its smallest logical size), left for a
    // person to look at, and dark.
    if (desktop->SetScale(1.5)) {
        if (shows) {
            const std::optional<QImage> scaled = desktop->WaitStill();
            ASSERT_TRUE(scaled);
            EXPECT_NE(*scaled, start) << "the screen did not change with the scale";
            Keep(*scaled, folder, "scale-150.png");
        }
        EXPECT_TRUE(desktop->SetScale(1));
    } else {
        std::cout << "[ SCALE ] " << NameOf(c.kind) << ": no change of scale while it runs\n";
    }
    // Light, then dark: the title bar with the window, never a dark one over a light
    // window nor a light one over a dark window. Where the desktop shows its screen and the
    // game draws its own title bar (GNOME's shell): the commonest colour of a row of the
    // title bar (a few pixels above the window's menu bar) and the window's face, both
    // light at start and both dark once the scheme is. GNOME's settings portal, which
    // tells programs of the scheme, is not installed here: a portal of the test's own
    // (fixtures/settings_portal.py), started now, tells of the change as GNOME's does.
    const auto titleAndFace = [&](const QImage& screen) -> std::optional<std::pair<QRgb, QRgb>> {
        const std::optional<QPoint> sample = FindSample(screen, picture, kTolerance);
        if (!sample) {
            return std::nullopt;
        }
        const QPoint window = *sample - layout.sample.topLeft() - QPoint(0, layout.menuHeight);
        std::map<QRgb, int> row;
        for (int x = window.x(); x < window.x() + layout.Window().width(); ++x) {
            ++row[screen.pixel(x, window.y() - 6)];
        }
        const auto title = std::max_element(row.begin(), row.end(),
                                            [](auto a, auto b) { return a.second < b.second; });
        const QPoint face =
            *sample - layout.sample.topLeft() + layout.area.topLeft() + QPoint(-4, 10);
        return std::pair{title->first, screen.pixel(face)};
    };
    const auto dark = [](QRgb rgb) { return QColor(rgb).lightness() < 128; };
    const auto describe = [](const std::optional<std::pair<QRgb, QRgb>>& colours) {
        return colours ? "title bar " + QColor(colours->first).name().toStdString() + ", window " +
                             QColor(colours->second).name().toStdString()
                       : std::string("no game window on the screen");
    };
    const bool drawsTitle = c.kind == DesktopKind::Gnome && shows;
    std::unique_ptr<Process> portal;
    if (drawsTitle) {
        ProcessOptions run;
        const std::string ready = folder + "/portal-ready";
        run.argv = {"/usr/bin/python3", VARROWIN_E2E_FIXTURES "/settings_portal.py", "2", ready};
        run.environment = desktop->ProgramEnvironment();
        run.stderrFile = folder + "/portal.log";
        portal = std::make_unique<Process>(run);
        ASSERT_TRUE(PollUntil(Scaled(seconds(10)), [&] { return std::filesystem::exists(ready); }))
            << "the settings portal did not start: " << portal->Stderr();
        const std::optional<QImage> light = desktop->WaitStill();
        ASSERT_TRUE(light);
        const auto colours = titleAndFace(*light);
        std::cout << "[ SCHEME ] " << NameOf(c.kind) << ", light: " << describe(colours) << "\n";
        ASSERT_TRUE(colours);
        EXPECT_FALSE(dark(colours->first)) << "a dark title bar in light";
        EXPECT_FALSE(dark(colours->second)) << "a dark window in light";
    }
    if (!desktop->SetColorScheme(ColorScheme::Dark)) {
        std::cout << "[ SCHEME ] " << NameOf(c.kind) << ": no colour scheme to set here\n";
    } else if (drawsTitle) {
        portal->Signal(SIGUSR1);  // prefer dark, and SettingChanged
        std::optional<std::pair<QRgb, QRgb>> colours;
        QImage screen;
        const bool both = PollUntil(Scaled(seconds(10)), [&] {
            screen = desktop->WaitStill().value_or(QImage());
            colours = titleAndFace(screen);
            return colours && dark(colours->first) && dark(colours->second);
        });
        Keep(screen, folder, "dark.png");
        std::cout << "[ SCHEME ] " << NameOf(c.kind) << ", dark: " << describe(colours) << "\n";
        EXPECT_TRUE(both) << "the title bar and the window did not both turn dark";
    } else {
        notChecked.Add(NameOf(c.kind) + ": the title bar and the window in dark, on the screen");
    }

    // Drawn with the CPU alone, after all it showed: no part of a GPU stack. The
    // desktops' platform themes that Qt takes by itself where they are installed link a
    // part of one that loads no driver by itself: GTK 3 (Qt's GTK theme on GNOME,
    // qt6-gtk-platformtheme) links Wayland's EGL window library, and Plasma's theme with
    // its Breeze style (plasma-integration) Qt's GL helper library. Those are told, not
    // counted.
    struct Linked {
        const char* by;      // the theme's object, mapped
        const char* object;  // the part of a GPU stack that it links
        const char* what;
    };
    const std::vector<Linked> linked = {
        {"/libgtk-3.so", "/libwayland-egl.so",
         "GTK 3 (Qt's GTK platform theme) maps libwayland-egl, which it links"},
        {"/KDEPlasmaPlatformTheme6.so", "/libQt6OpenGL.so",
         "Plasma's platform theme and Breeze map libQt6OpenGL, which they link"},
    };
    std::vector<std::string> gpu = GpuStackObjects(game.Pid());
    const std::vector<std::string> mapped = MappedObjects(game.Pid());
    for (const Linked& l : linked) {
        const bool theme = std::any_of(mapped.begin(), mapped.end(), [&](const std::string& path) {
            return path.find(l.by) != std::string::npos;
        });
        if (!theme) {
            continue;
        }
        const auto told = std::remove_if(gpu.begin(), gpu.end(), [&](const std::string& path) {
            return path.find(l.object) != std::string::npos;
        });
        if (told != gpu.end()) {
            std::cout << "[ MAPS ] " << NameOf(c.kind) << ": " << l.what << "\n";
        }
        gpu.erase(told, gpu.end());
    }
    EXPECT_EQ(JoinedLines(gpu), "") << "the game maps a GPU driver";

    ASSERT_TRUE(input.Send("menu Exit"));
    EXPECT_EQ(game.ExitWithin(seconds(5)), 0) << "Exit";

    ReportFigures(*desktop, folder);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopTest,
                         testing::Values(Case{DesktopKind::Gnome, "org.example.varrowin.desktop"},
                                         Case{DesktopKind::Plasma, "org.example.varrowin"},
                                         Case{DesktopKind::Sway, "org.example.varrowin"},
                                         Case{DesktopKind::Xfce, "varrowin"}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return NameOf(info.param.kind);
                         });

}  // namespace
}  // namespace e2e
