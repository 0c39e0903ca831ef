// End-to-end on Wayland: the game runs natively (Qt's wayland platform) under weston's
// headless backend with its pixman renderer, shows its board in the compositor's
// screenshot with its icon in Qt's title bar, carries its application id, opens About as a child of
// the game window and closes it, slides a tile with presses, and leaves through Exit with exit code
// 0. Input comes from the input plugin, since the compositor takes none from outside. It maps no
// part of a GPU stack (the set-up installs Mesa's drivers, as on every desktop). Leaves start.png,
// about.png and slid.png (the compositor's screen) for a person to look at.
#include <QColor>
#include <cctype>
#include <sstream>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

using std::chrono::seconds;

// The compositor's screen may be off by a few steps in a colour channel.
constexpr int kTolerance = 4;

// The first object of the interface ("xdg_toplevel@") that the requests in the protocol log show
// receiving the request ("xdg_toplevel@12"); empty when there is none.
std::string ObjectWith(const std::string& requests, const std::string& interface,
                       const std::string& request) {
    for (auto at = requests.find(request); at != std::string::npos;
         at = requests.find(request, at + 1)) {
        auto start = at;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(requests[start - 1])) != 0) {
            --start;
        }
        if (start < at && start >= interface.size() &&
            requests.compare(start - interface.size(), interface.size(), interface) == 0) {
            return requests.substr(start - interface.size(), at - start + interface.size());
        }
    }
    return "";
}

// The object of the first xdg_toplevel whose title is `title`, in the requests in the protocol log
// ("xdg_toplevel@12"); empty when there is none.
std::string ToplevelTitled(const std::string& requests, const std::string& title) {
    return ObjectWith(requests, "xdg_toplevel@", ".set_title(\"" + title + "\")");
}

// Whether Qt's decoration above the client area whose top-left is `client` (below the
// menu bar) shows the program's icon: the fox's colours, where the title bar, its text
// and the menu bar have none.
bool TitleShowsIcon(const QImage& screen, QPoint client) {
    const QRect strip = QRect(client.x() - 8, client.y() - 70, 48, 70).intersected(screen.rect());
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = strip.left(); x <= strip.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            if (c.hsvSaturation() > 120 && c.value() > 80) {
                return true;
            }
        }
    }
    return false;
}

// What Qt wrote to stderr beside the protocol log (whose lines begin with '[').
std::string Complaints(const std::string& err) {
    std::istringstream lines(err);
    std::string complaints;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '[') {
            complaints += line + "\n";
        }
    }
    return complaints;
}

TEST(WaylandTest, TheBoardAboutASlideAndExit) {
    const std::string folder = TestFolder();
    WestonOptions westonOptions;
    westonOptions.logFolder = folder;
    WestonSession session(westonOptions);
    InputChannel input(folder + "/commands.txt");

    ProcessOptions run = GameWithInput(session.ProgramEnvironment(), input);
    // WAYLAND_DEBUG logs the requests the game makes of the compositor, on stderr.
    run.environment.emplace_back("WAYLAND_DEBUG", "client");
    run.stderrFile = folder + "/stderr.txt";
    Process game(run);

    // The board: the sample view of picture 1 is on the screen, with the play area above
    // it holding fifteen different tiles and one black cell. The program's icon follows
    // the first frame in the title bar; the screen is taken once it is there, as every
    // later screen of the game shows it.
    const GameLayout layout = GameLayout::Client(GameDesign());
    const QImage picture = Picture(1);
    QImage start;
    std::string problems = "the sample view did not show";
    PollUntil(seconds(20), [&] {
        start = session.Screen();
        const std::optional<QPoint> sample = FindSample(start, picture, kTolerance);
        if (!sample) {
            return false;
        }
        const QPoint client = *sample - layout.sample.topLeft();
        problems = BoardProblems(start, client + layout.area.topLeft(), picture, false, kTolerance);
        if (problems.empty() && !TitleShowsIcon(start, client)) {
            problems = "the title bar shows no icon";
        }
        return problems.empty();
    });
    Keep(start, folder, "start.png");
    ASSERT_EQ(problems, "") << "the board on the Wayland screen";
    EXPECT_EQ(Complaints(game.Stderr()), "") << "Qt complained";
    // Drawn with the CPU alone: no part of a GPU stack, though Mesa's drivers are there.
    EXPECT_EQ(JoinedLines(GpuStackObjects(game.Pid())), "");
    // The shell ties the window to the desktop entry through the application id.
    EXPECT_NE(ObjectWith(ProtocolRequests(game.Stderr()), "xdg_toplevel@",
                         ".set_app_id(\"org.example.varrowin\")"),
              "")
        << "the window carries no application id";

    // About opens over the game, as a child of the game window for the compositor to
    // place over it, and closes again.
    ASSERT_TRUE(input.Send("action About..."));
    const std::optional<QImage> about = session.WaitStill();
    ASSERT_TRUE(about) << "the screen kept changing";
    Keep(*about, folder, "about.png");
    const std::string log = ProtocolRequests(game.Stderr());
    const std::string gameToplevel = ToplevelTitled(log, "Varrowin");
    const std::string aboutToplevel = ToplevelTitled(log, "About Varrowin");
    ASSERT_NE(gameToplevel, "") << "no toplevel for the game";
    ASSERT_NE(aboutToplevel, "") << "no toplevel for About";
    EXPECT_NE(log.find(aboutToplevel + ".set_parent(" + gameToplevel + ")"), std::string::npos)
        << "the About window is not a child of the game window";
    EXPECT_NE(*about, start) << "About did not show";
    ASSERT_TRUE(input.Send("button OK"));
    EXPECT_TRUE(PollUntil(seconds(10), [&] {
        const std::optional<QImage> now = session.WaitStill();
        return now && *now == start;
    })) << "the screen did not come back to the game after About closed";

    // A press on each cell in turn until one beside the empty cell slides into it (a
    // later press could slide it back).
    bool slid = false;
    for (int cell = 0; cell < 16 && !slid; ++cell) {
        const QPoint at = layout.Cell(cell);
        ASSERT_TRUE(input.Send("press " + std::to_string(at.x()) + " " + std::to_string(at.y())));
        const std::optional<QImage> now = session.WaitStill();
        ASSERT_TRUE(now) << "the screen kept changing";
        if (*now != start) {
            slid = true;
            Keep(*now, folder, "slid.png");
        }
    }
    EXPECT_TRUE(slid) << "no press moved a tile on Wayland";

    ASSERT_TRUE(input.Send("menu Exit"));
    EXPECT_EQ(game.ExitWithin(seconds(5)), 0) << "Exit on Wayland";
}

}  // namespace
}  // namespace e2e
