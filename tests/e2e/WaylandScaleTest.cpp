// End-to-end at the scales a Wayland compositor offers through wp_fractional_scale_v1,
// on each desktop's own compositor: sway headless (its pixman renderer, the scale set
// while it runs), GNOME's shell (mutter headless with a virtual monitor, the scale set
// through DisplayConfig) and KDE Plasma's kwin (its virtual backend, started at each
// scale). At 100, 125, 150, 175 and 200 %:
//   - the game is told the scale (preferred_scale, in 120ths) and hands the compositor
//     buffers of D(w) x D(h) device pixels for a surface of w x h logical ones, with a
//     viewport to w x h, D(x) = floor(x s + 1/2): the compositor has nothing to resample;
//   - the sample view, where the compositor shows its screen (sway, GNOME), on that
//     screen, or else (Plasma) in the last buffer the game handed it, is the 100 % one
//     with each pixel x spanning the device columns [D(x), D(x+1)), rows alike: no device
//     pixel is a blend, by Qt or by the compositor; and every device pixel of the play
//     area is a colour of the 100 % sample view;
//   - the menu bar's "Settings" title, on the screen or in the buffer, is drawn at the
//     device's scale: about s times as tall as at 100 %, and at 150 % and 200 % no 100 %
//     text magnified by nearest neighbour;
//   - at 150 %, on a screen, every frame of a slide shows the moving tile as the same
//     block of device pixels that it shows at rest (no shimmer), over several slides.
// A desktop that is not installed here, offers no fractional scale, or a Qt before 6.5
// (which speaks no wp_fractional_scale_v1) skips with the reason.
// Leaves screen-<percent>.png (the compositor's screen, or the game's last buffer),
// menu-<percent>.png (the "Settings" title) and window-<percent>.png (sway: the game's
// window, at the top-left corner) for a person to look at; scripts/scales.sh puts sway's
// windows side by side in docs/.
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

struct Case {
    DesktopKind kind;
    // Whether the compositor changes its output's scale while it runs; else it is
    // started anew at each scale.
    bool scaleAtRunTime;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << NameOf(c.kind);
}

// D(x) = floor(x s + 1/2): the device column where logical column x starts.
int D(int x, double scale) {
    return static_cast<int>(std::floor(x * scale + 0.5));
}

// What the game wrote to its standard error but for its protocol log (WAYLAND_DEBUG,
// lines that start with the time in brackets) and the line that Qt 6.7 and later write
// when a window's fractional scale arrives from the compositor after the window has
// been drawn once at 1 (Qt's own check of its cached device pixel ratio; the next frame
// is drawn at the new scale).
std::string Complaints(const std::string& err) {
    std::istringstream lines(err);
    std::string complaints;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind('[', 0) != 0 &&
            line.rfind("The cached device pixel ratio value was stale on window update.", 0) != 0) {
            complaints += line + "\n";
        }
    }
    return complaints;
}

// The arguments of each call of `name` ("preferred_scale", "create_buffer") in a
// protocol log, requests and events alike, as integers (new ids and words skipped).
std::vector<std::vector<int>> Calls(const std::string& log, const std::string& name) {
    std::vector<std::vector<int>> calls;
    std::istringstream lines(log);
    const std::string call = "." + name + "(";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(call);
        if (at == std::string::npos || line.rfind('[', 0) != 0) {
            continue;
        }
        std::vector<int> arguments;
        std::istringstream list(line.substr(at + call.size(), line.find(')', at) - at));
        for (std::string argument; std::getline(list, argument, ',');) {
            int value = 0;
            if (std::sscanf(argument.c_str(), " %d", &value) == 1) {
                arguments.push_back(value);
            }
        }
        calls.push_back(arguments);
    }
    return calls;
}

// How many commits the game's protocol log (WAYLAND_DEBUG) holds from byte `from` on.
int CommitsFrom(const std::string& log, std::streamoff from) {
    std::ifstream in(log);
    in.seekg(from);
    int commits = 0;
    for (std::string line; std::getline(in, line);) {
        commits += line.rfind('[', 0) == 0 && line.find(".commit()") != std::string::npos;
    }
    return commits;
}

// What is wrong with the game's buffers at the scale: it must have been told the scale
// (in 120ths), and each surface it gave a viewport of w x h logical pixels must have had
// a buffer of D(w) x D(h) device pixels. Empty when right.
std::string BufferProblems(const std::string& log, double scale) {
    std::ostringstream problems;
    const int told = static_cast<int>(std::lround(scale * 120));
    bool heard = false;
    for (const auto& call : Calls(log, "preferred_scale")) {
        heard = heard || (call.size() == 1 && call[0] == told);
    }
    if (!heard) {
        problems << "the game was not told the scale " << told << "/120; ";
    }
    // wl_shm_pool.create_buffer(new id, offset, width, height, stride, format)
    std::vector<std::pair<int, int>> buffers;
    for (const auto& call : Calls(log, "create_buffer")) {
        if (call.size() == 5) {
            buffers.emplace_back(call[1], call[2]);
        }
    }
    // The viewport's size that stands: Qt sets one before the window's first frame and
    // another once its decorations are known.
    std::optional<std::pair<int, int>> destination;
    for (const auto& call : Calls(log, "set_destination")) {
        if (call.size() == 2) {
            destination.emplace(call[0], call[1]);
        }
    }
    const bool fractional = std::abs(scale - std::round(scale)) > 0.01;
    if (!destination || destination->first <= 0) {
        if (fractional) {
            problems << "no viewport at a fractional scale; ";
        }
    } else {
        const std::pair<int, int> want(D(destination->first, scale), D(destination->second, scale));
        if (std::find(buffers.begin(), buffers.end(), want) == buffers.end()) {
            problems << "a viewport of " << destination->first << "x" << destination->second
                     << " without a buffer of " << want.first << "x" << want.second << "; ";
        }
    }
    return problems.str();
}

// The game's window at the screen's top-left corner, in device pixels: its place and size
// as sway lists them (logical pixels), each edge at D(x).
QRect WindowAtCorner(const DesktopWindow& window, double scale) {
    const QRect r = window.rect;
    return QRect(QPoint(D(r.left(), scale), D(r.top(), scale)),
                 QPoint(D(r.left() + r.width(), scale) - 1, D(r.top() + r.height(), scale) - 1));
}

// The last buffer the game handed the compositor, through the input plugin; a null image
// when none came.
QImage LastBuffer(InputChannel& input, const std::string& file) {
    std::filesystem::remove(file);
    QImage buffer;
    if (input.Send("buffer " + file)) {
        PollUntil(Scaled(seconds(5)), [&] {
            buffer = QImage(QString::fromStdString(file));
            return !buffer.isNull();
        });
    }
    return buffer.convertToFormat(QImage::Format_RGB32);
}

// Slides at `scale`, seen on the screen frame by frame. The empty cell is first brought
// to the bottom row, whose last device row is the play area's lower edge, where a
// window's content rounded to device pixels otherwise than the compositor is told shows
// first (tiles pressed below it, each slide waited for). Then the tile beside the empty
// cell, pressed through the input plugin, is slid to the empty cell and back again, at
// least kSlides times and until a frame has caught it on its way. A screenshot takes tens
// of milliseconds, and on a busy machine a slide's length, so the game is held still in
// the middle of each slide: once its protocol log (`log`) shows a few frames committed
// after the press, it is stopped (SIGSTOP) while the screen is taken, and then let go on.
// Every frame taken until the screen stands still must show that tile as the block of
// device pixels it shows at rest, and some on their way. `client` is the client area's
// top-left on the screen (device pixels).
void CheckSlides(Desktop& desktop, InputChannel& input, Process& game, const std::string& log,
                 QImage before, QPoint client, double scale, const std::string& folder) {
    // The frames of a slide (of 33), from its first, after which the game is held still.
    constexpr int kHeldAt = 8;
    constexpr int kSlides = 6;
    constexpr int kMostSlides = 40;
    const GameLayout layout = GameLayout::Client(GameDesign());
    // The cell (column, row) on the screen, in device pixels.
    const auto cellRect = [&](QPoint cell) {
        const QPoint corner = layout.area.topLeft() + 32 * cell;
        return QRect(client + QPoint(D(corner.x(), scale), D(corner.y(), scale)),
                     QSize(D(32, scale), D(32, scale)));
    };
    // A press of the cell (column, row) through the input plugin.
    const auto press = [&](QPoint cell) {
        const QPoint centre = layout.Cell(cell.x(), cell.y());
        return input.Send("press " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
    };
    // The empty cell of the board on a screen: each logical pixel's first device pixel.
    const auto emptyOn = [&](const QImage& screen) -> std::optional<QPoint> {
        QImage board(128, 128, QImage::Format_RGB32);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                board.setPixel(x, y,
                               screen.pixel(client.x() + D(layout.area.left() + x, scale),
                                            client.y() + D(layout.area.top() + y, scale)));
            }
        }
        const std::optional<int> blank = BlankOf(ReadBoard(board, QPoint(0, 0), Picture(1)));
        return blank ? std::optional<QPoint>(QPoint(*blank % 4, *blank / 4)) : std::nullopt;
    };
    std::optional<QPoint> blank = emptyOn(before);
    ASSERT_TRUE(blank) << "no empty cell on the screen";
    QPoint empty = *blank;
    while (empty.y() < 3) {
        const QPoint below = empty + QPoint(0, 1);
        ASSERT_TRUE(press(below));
        QImage last;
        const bool down = PollUntil(Scaled(seconds(10)), [&] {
            const QImage screen = desktop.Screen();
            const bool still = !screen.isNull() && screen == last;
            last = screen;
            return still && emptyOn(screen) == below;
        });
        if (!down) {
            Keep(last, folder, "slide-down.png");
        }
        const std::optional<QPoint> seenEmpty = emptyOn(last);
        ASSERT_TRUE(down) << "the empty cell did not come down to row " << below.y() + 1
                          << "; the screen shows "
                          << (seenEmpty ? "it in row " + std::to_string(seenEmpty->y() + 1)
                                        : std::string("no board whole"));
        empty = below;
        before = last;
    }
    QPoint moved = empty.x() > 0 ? empty - QPoint(1, 0) : empty + QPoint(1, 0);
    const QImage tile = before.copy(cellRect(moved));
    const QRect way = cellRect(moved).united(cellRect(empty));
    QImage atRest = before.copy(way);
    int seen = 0;
    int onItsWay = 0;
    int slide = 0;
    for (; slide < kSlides || (onItsWay == 0 && slide < kMostSlides); ++slide) {
        const auto mark = static_cast<std::streamoff>(std::filesystem::file_size(log));
        ASSERT_TRUE(press(moved));
        std::vector<QImage> frames;
        if (PollUntil(
                Scaled(seconds(5)), [&] { return CommitsFrom(log, mark) >= kHeldAt; },
                milliseconds(1))) {
            game.Signal(SIGSTOP);
            const QImage held = desktop.Screen();
            game.Signal(SIGCONT);
            if (!held.isNull() && held.copy(way) != atRest) {
                frames.push_back(held.copy(way));
            }
        }
        int same = 0;
        for (const auto limit = Clock::now() + Scaled(seconds(10));
             Clock::now() < limit && same < 10;) {
            const QImage screen = desktop.Screen();
            if (screen.isNull()) {
                continue;
            }
            const QImage now = screen.copy(way);
            if (now != (frames.empty() ? atRest : frames.back())) {
                frames.push_back(now);
                same = 0;
            } else if (!frames.empty()) {
                ++same;
            }
        }
        ASSERT_FALSE(frames.empty()) << "press " << slide + 1 << " slid nothing";
        const QPoint from = cellRect(moved).topLeft() - way.topLeft();
        const QPoint to = cellRect(empty).topLeft() - way.topLeft();
        for (const QImage& frame : frames) {
            const std::optional<QPoint> at = FindExactly(frame, tile);
            ++seen;
            if (!at) {
                Keep(frame, folder, "slide-frame-" + std::to_string(seen) + ".png");
            }
            EXPECT_TRUE(at) << "frame " << seen
                            << " of the slides shows the tile in other device pixels";
            onItsWay += at && *at != from && *at != to;
        }
        EXPECT_EQ(FindExactly(frames.back(), tile), to)
            << "slide " << slide + 1 << " did not end in the empty cell";
        atRest = frames.back();
        std::swap(moved, empty);
    }
    std::cout << "[ SLIDE ] " << seen << " frames seen in " << slide
              << " slides along the bottom row, " << onItsWay << " with the tile on its way\n";
    EXPECT_GE(onItsWay, 1) << "no frame of " << slide << " slides was seen between the two cells";
}

// The menu bar's second title ("Settings") as Ink cuts it out of the screen: the bar is
// the rows above the client area, whose top-left `client` (device pixels) is, up to the
// window's top or to a title bar drawn above it (where the bar's face ends, seen in its
// margin left of its titles, above the line that ends it at the bottom). Its columns are
// the client area's `width` device pixels but for two logical pixels at each end, which
// may show the window's border or the screen beside it. A null image when the bar does
// not show its two titles.
QImage SettingsTitle(const QImage& screen, QPoint client, int width, double scale) {
    const int margin = static_cast<int>(std::ceil(2 * scale));
    const QPoint edge(client.x() + margin, client.y() - 1 - static_cast<int>(std::ceil(3 * scale)));
    if (!screen.rect().contains(edge)) {
        return QImage();
    }
    const QRgb face = screen.pixel(edge);
    int top = edge.y();
    while (top > 0 && screen.pixel(edge.x(), top - 1) == face) {
        --top;
    }
    const QImage bar =
        screen.copy(QRect(client.x() + margin, top, width - 2 * margin, client.y() - top));
    const std::vector<MenuBarItem> items = ReadMenuBar(bar);
    if (items.size() != 2) {
        return QImage();
    }
    return Ink(bar.copy(QRect(items[1].left, 0, items[1].right - items[1].left + 1, bar.height())));
}

class WaylandScaleTest : public testing::TestWithParam<Case> {};

TEST_P(WaylandScaleTest, EachScaleShowsThePicturesInWholeDevicePixels) {
    const Case c = GetParam();
    const std::string unavailable = Desktop::Unavailable(c.kind);
    if (!unavailable.empty()) {
        GTEST_SKIP() << NameOf(c.kind) << " not tested here: " << unavailable;
    }
    const std::string folder = TestFolder();
    DesktopOptions options;
    // Whole logical sizes at 100, 125, 150, 175 and 200 % (multiples of 210), so that the
    // compositor offers each scale and its screenshot is the output's pixels as they are;
    // 840x525 at 200 %, as large as mutter wants a monitor's logical area (800x480).
    options.screen = QSize(1680, 1050);
    options.logFolder = folder;
    options.program = VARROWIN_PROGRAM;
    options.windowsAtCorner = true;
    std::unique_ptr<Desktop> desktop = Desktop::Start(c.kind, options);
    std::cout << "[ DESKTOP ] " << NameOf(c.kind) << ": " << desktop->Version() << "\n";
    const std::string globals = desktop->WaylandInfo();
    ASSERT_NE(globals, "") << "wayland-info listed nothing";
    if (globals.find("wp_fractional_scale_manager_v1") == std::string::npos) {
        GTEST_SKIP() << desktop->Version() << " offers no wp_fractional_scale_v1";
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    GTEST_SKIP() << desktop->Version() << " offers wp_fractional_scale_v1, but Qt "
                 << QT_VERSION_STR
                 << " speaks none and draws at the compositor's whole buffer scale (fractional "
                    "scaling came with Qt 6.5)";
#endif
    const bool shows = !desktop->Screen().isNull();
    const QImage picture = Picture(1);
    const GameLayout client = GameLayout::Client(GameDesign());

    QImage one;       // the sample view at 100 %
    QImage settings;  // the menu bar's "Settings" title at 100 %
    for (const int percent : {100, 125, 150, 175, 200}) {
        const double scale = percent / 100.0;
        const std::string at = " at " + std::to_string(percent) + " %";
        if (c.scaleAtRunTime) {
            ASSERT_TRUE(desktop->SetScale(scale)) << NameOf(c.kind) << " took no scale " << scale;
        } else if (percent != 100) {
            desktop.reset();
            options.scale = scale;
            desktop = Desktop::Start(c.kind, options);
        }
        InputChannel input(folder + "/commands-" + std::to_string(percent) + ".txt");
        ProcessOptions run = GameWithInput(desktop->ProgramEnvironment(), input);
        run.environment.emplace_back("WAYLAND_DEBUG", "client");
        run.stderrFile = folder + "/stderr-" + std::to_string(percent) + ".txt";
        Process game(run);
        const std::optional<DesktopWindow> window =
            desktop->WaitForWindow(Game::kTitle, seconds(20));
        ASSERT_TRUE(window) << "no game window" << at;

        // The screen, or where none can be taken, the game's last buffer.
        QImage screen;
        std::optional<QPoint> sample;
        const QImage expected = one.isNull() ? QImage() : AtDeviceScale(one, scale);
        const std::string file = folder + "/buffer-" + std::to_string(percent) + ".png";
        PollUntil(Scaled(seconds(20)), [&] {
            screen = shows ? desktop->Screen() : LastBuffer(input, file);
            if (screen.isNull()) {
                return false;
            }
            sample = one.isNull() ? FindSample(screen, picture) : FindExactly(screen, expected);
            return sample.has_value();
        });
        Keep(screen, folder, "screen-" + std::to_string(percent) + ".png");
        if (shows) {
            // The output's device pixels as they are, not resampled to its logical size.
            EXPECT_EQ(screen.size(), options.screen) << "the screenshot" << at;
        }
        if (c.kind == DesktopKind::Sway) {
            Keep(screen.copy(WindowAtCorner(*window, scale)), folder,
                 "window-" + std::to_string(percent) + ".png");
        }
        if (!shows && window->placed) {
            EXPECT_EQ(screen.size(),
                      QSize(D(window->rect.width(), scale), D(window->rect.height(), scale)))
                << "the buffer" << at << " is not the window's " << window->rect.width() << "x"
                << window->rect.height() << " logical pixels in device pixels";
        }
        ASSERT_TRUE(sample) << at << " the sample view is "
                            << (one.isNull() ? "nowhere"
                                             : "not the 100 % one in whole device pixels")
                            << (shows ? " on the screen" : " in the game's buffer");
        if (one.isNull()) {
            one = screen.copy(QRect(*sample, QSize(128, 128)));
            ASSERT_EQ(SampleProblems(one, QPoint(0, 0), picture), "");
        }
        // The play area, a device pixel in from each edge (its corner is rounded on its own).
        const QPoint origin =
            *sample - QPoint(D(client.sample.left(), scale), D(client.sample.top(), scale));
        const QPoint area =
            origin + QPoint(D(client.area.left(), scale), D(client.area.top(), scale));
        EXPECT_EQ(ForeignColours(
                      screen,
                      QRect(area, QSize(D(128, scale), D(128, scale))).adjusted(1, 1, -1, -1), one),
                  "")
            << at << " the play area shows colours that the pictures do not hold";
        // The menu bar's "Settings" title, drawn at the device's scale: about s times as
        // tall as at 100 %, and at 150 % and 200 % no 100 % text magnified by nearest
        // neighbour (which repeats a column and a row at one place in each 3 and 2 device
        // pixels).
        const QImage title = SettingsTitle(screen, origin, D(client.client.width(), scale), scale);
        Keep(title, folder, "menu-" + std::to_string(percent) + ".png");
        EXPECT_FALSE(title.isNull()) << at << " the menu bar shows no two titles";
        if (settings.isNull()) {
            settings = title;
        } else if (!title.isNull()) {
            const int height = ReadText(title).box.height();
            const int height1 = ReadText(settings).box.height();
            std::cout << "[ TEXT ] \"Settings\"" << at << ": " << height
                      << " device pixels tall, at 100 % " << height1 << "\n";
            EXPECT_NEAR(height, scale * height1, 0.15 * scale * height1 + 1)
                << at << " the menu title is " << height << " device pixels tall, at 100 % "
                << height1;
            const int period = percent == 200 ? 2 : percent == 150 ? 3 : 0;
            if (period > 0) {
                EXPECT_FALSE(Magnified(title, period)) << at << " the menu title is magnified";
                // The check knows a magnified text when it sees one.
                EXPECT_TRUE(Magnified(AtDeviceScale(settings, scale), period));
            }
        }
        if (percent == 150 && shows) {
            CheckSlides(*desktop, input, game, run.stderrFile, screen, origin, scale, folder);
        }
        EXPECT_EQ(BufferProblems(game.Stderr(), scale), "") << at;
        EXPECT_EQ(Complaints(game.Stderr()), "") << "Qt complained" << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandScaleTest,
                         testing::Values(Case{DesktopKind::Sway, true},
                                         Case{DesktopKind::Gnome, true},
                                         Case{DesktopKind::Plasma, false}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return NameOf(info.param.kind);
                         });

}  // namespace
}  // namespace e2e
