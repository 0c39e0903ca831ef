// End-to-end play: a tile slid with the mouse and one slid with an arrow key are seen
// moving into the empty cell, with frames in between, as the X server receives them; a
// press on a tile diagonal to the empty cell moves nothing; Exit then ends the program
// with 0, and so does the close box pressed while a tile slides; the game idles without
// using the processor once a slide and a drop-down over the board are over; a slide puts
// exactly its frames on the screen, and the sample view nothing.
#include <QPainter>

#include "graphics/Slide.h"
#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

// A tile beside the empty cell, and the arrow key that slides it in.
struct Beside {
    int column = 0;
    int row = 0;
    std::string key;
};

Beside BesideBlank(int blank) {
    const int column = blank % 4;
    const int row = blank / 4;
    return column > 0 ? Beside{column - 1, row, "Right"} : Beside{column + 1, row, "Left"};
}

// The board now, read once the window has stopped changing.
Cells BoardNow(Game& game) {
    return game.Board(game.Still(), Picture(1));
}

int BlankOrFail(const Cells& cells) {
    const std::optional<int> blank = BlankOf(cells);
    if (!blank) {
        ADD_FAILURE() << "no single empty cell on the board: " << Format(cells);
        return 15;
    }
    return *blank;
}

// The pictures side by side, for a person to look at.
QImage SideBySide(const std::vector<QImage>& pictures) {
    if (pictures.empty()) {
        return {};
    }
    QImage strip(pictures[0].width() * static_cast<int>(pictures.size()), pictures[0].height(),
                 QImage::Format_RGB32);
    QPainter painter(&strip);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        painter.drawImage(static_cast<int>(i) * pictures[0].width(), 0, pictures[i]);
    }
    return strip;
}

FrameOptions Quiet(std::chrono::milliseconds quiet) {
    FrameOptions o;
    o.quiet = quiet;
    return o;
}

// The first frames' times only.
FrameOptions FirstFrames(int count) {
    FrameOptions o;
    o.frames = count;
    o.pixels = false;
    return o;
}

enum class Input { Mouse, Key };

class SlideTest : public testing::TestWithParam<Input> {};

TEST_P(SlideTest, ATileBesideTheEmptyCellSlidesInSmoothly) {
    const std::string folder = TestFolder();
    XSession session;
    Game game(session, GameIn(folder));
    const Cells before = BoardNow(game);
    ASSERT_EQ(std::count(before.begin(), before.end(), kUnknown), 0)
        << "a play cell shows no tile of picture 1: " << Format(before);
    const int blank = BlankOrFail(before);
    const Beside tile = BesideBlank(blank);
    if (GetParam() == Input::Key) {
        ASSERT_TRUE(game.X().WaitForFocus(game.Window())) << "the game window has no keyboard";
    }

    FrameWatch watch(game.X(), game.Window(), game.Layout().area);
    const FrameRecord record = watch.Record(
        [&] {
            if (GetParam() == Input::Mouse) {
                game.ClickAt(game.Layout().Cell(tile.column, tile.row));
            } else {
                game.X().Key(tile.key);
            }
        },
        Quiet(std::chrono::milliseconds(400)));
    const Cells after = BoardNow(game);
    Keep(SideBySide(record.pictures), folder, "slide.png");

    const int from = tile.row * 4 + tile.column;
    EXPECT_EQ(after[static_cast<std::size_t>(blank)], before[static_cast<std::size_t>(from)])
        << "the tile did not arrive in the empty cell: " << Format(before) << " -> "
        << Format(after);
    EXPECT_EQ(after[static_cast<std::size_t>(from)], kBlack)
        << "the tile's cell is not empty after the slide: " << Format(after);
    // Every frame reaches the server; a screenshot taken after each one catches several
    // of them in between, how many depends on how busy the machine is.
    EXPECT_GE(record.frames.size(), 33U);
    EXPECT_GE(record.Changed(), 4) << "different frames of the slide seen";
}

INSTANTIATE_TEST_SUITE_P(, SlideTest, testing::Values(Input::Mouse, Input::Key),
                         [](const testing::TestParamInfo<Input>& info) {
                             return info.param == Input::Mouse ? "Mouse" : "Key";
                         });

TEST(PlayTest, APressOnADiagonalTileMovesNothingAndExitEndsWithZero) {
    XSession session;
    Game game(session, GameIn(TestFolder()));
    const QImage still = game.Still();
    const Cells before = game.Board(still, Picture(1));
    const int blank = BlankOrFail(before);
    const int column = blank % 4 > 0 ? blank % 4 - 1 : blank % 4 + 1;
    const int row = blank / 4 > 0 ? blank / 4 - 1 : blank / 4 + 1;
    game.ClickAt(game.Layout().Cell(column, row));
    // A press on a tile beside the empty cell, after it: the game takes its input in
    // order, so once that tile has slid the diagonal press has been handled too, and the
    // board shows that one slide alone.
    const Beside tile = BesideBlank(blank);
    game.ClickAt(game.Layout().Cell(tile.column, tile.row));
    Cells expected = before;
    std::swap(
        expected[static_cast<std::size_t>(blank)],
        expected[static_cast<std::size_t>(tile.row) * 4 + static_cast<std::size_t>(tile.column)]);
    EXPECT_EQ(Format(game.Board(game.Changed(still), Picture(1))), Format(expected))
        << "a press on the diagonal cell " << column << "," << row << " changed the board";

    game.ClickMenu(0);
    EXPECT_EQ(game.ExitWithin(), 0) << "Exit";
}

TEST(PlayTest, TheCloseBoxDuringASlideEndsItWithZero) {
    XSession session;
    Game game(session, GameIn(TestFolder()));
    const Beside tile = BesideBlank(BlankOrFail(BoardNow(game)));
    ASSERT_TRUE(game.X().WaitForFocus(game.Window())) << "the game window has no keyboard";
    FrameWatch watch(game.X(), game.Window(), game.Layout().area);
    const FrameRecord record = watch.Record([&] { game.X().Key(tile.key); }, FirstFrames(5));
    EXPECT_EQ(record.frames.size(), 5U);
    game.X().Close(game.Window());
    EXPECT_EQ(game.ExitWithin(), 0) << "the close box during a slide";
}

// Whatever the game does after a paint it does once: after a slide, and after a drop-down
// has closed over the board, it waits without using the processor.
TEST(PlayTest, AfterASlideAndAMenuOverTheBoardItIdlesWithoutCpu) {
    XSession session;
    Game game(session, GameIn(TestFolder()));
    const Beside tile = BesideBlank(BlankOrFail(BoardNow(game)));
    game.ClickAt(game.Layout().Cell(tile.column, tile.row));
    BoardNow(game);
    // The drop-down is a window of the game's own beside the game window.
    const auto dropDowns = [&] {
        const std::vector<WindowId> windows = game.X().WindowsOfClass("varrowin");
        return std::count_if(windows.begin(), windows.end(),
                             [&](WindowId w) { return w != game.Window(); });
    };
    game.ClickMenu(1);
    ASSERT_TRUE(PollUntil(std::chrono::seconds(5), [&] { return dropDowns() == 1; }))
        << "the drop-down did not open";
    game.X().Key("Escape");
    ASSERT_TRUE(PollUntil(std::chrono::seconds(5), [&] { return dropDowns() == 0; }))
        << "the drop-down did not close";
    game.Still();
    const std::chrono::nanoseconds before = CpuTime(game.Program().Pid());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(
        CpuTime(game.Program().Pid()) - before);
    EXPECT_LT(used.count(), 20) << "ms of CPU in a second of idling";
    game.ClickMenu(0);
    EXPECT_EQ(game.ExitWithin(), 0) << "Exit";
}

// What each press put on the screen: the frames the server received on the play area and
// on the sample view, and where and when, for a failure to show.
struct ViewFrames {
    int area = 0;
    int sample = 0;
    std::string seen;
};

ViewFrames FramesOfViews(const GameLayout& layout, const FrameRecord& record) {
    ViewFrames views;
    for (const Frame& frame : record.frames) {
        const bool area = frame.rect.intersects(layout.area);
        const bool sample = frame.rect.intersects(layout.sample);
        views.area += area ? 1 : 0;
        views.sample += sample ? 1 : 0;
        if (area || sample) {
            views.seen += std::string(area ? " area" : " sample") + " at " +
                          std::to_string(frame.at.count()) + " µs;";
        }
    }
    return views;
}

// A slide shows each of its frames once and nothing after them: a smooth one its
// SmoothFrames, a rapid one its one frame, all on the play area; the sample view, whose
// picture a slide leaves as it is, is not painted at all. A repaint at the end of the
// handler, of the last frame again or of the untouched sample, would be one more round
// trip to the server that shows nothing new.
TEST(PlayTest, ASlidePutsExactlyItsFramesOnTheScreenAndNothingElse) {
    XSession session;
    Game game(session, GameIn(TestFolder()));
    const int blank = BlankOrFail(BoardNow(game));
    const Beside tile = BesideBlank(blank);
    const QPoint presses[2] = {game.Layout().Cell(tile.column, tile.row),
                               game.Layout().Cell(blank)};
    const QRect window(QPoint(0, 0), game.Layout().Window());
    // The second and third slides too: the first slide of a session follows no earlier
    // one whose end could paint again. A second's quiet ends each record: far longer
    // than any pause between frames, even on a busy machine.
    auto expectSlides = [&](const char* mode, int frames, int first) {
        for (int i = first; i < first + 3; ++i) {
            game.Still();
            FrameWatch watch(game.X(), game.Window(), window);
            const FrameRecord record =
                watch.Record([&] { game.ClickAt(presses[i % 2]); },
                             {.quiet = std::chrono::seconds(1), .pixels = false});
            const ViewFrames views = FramesOfViews(game.Layout(), record);
            EXPECT_EQ(views.area, frames) << mode << " slide " << i << ":" << views.seen;
            EXPECT_EQ(views.sample, 0) << mode << " slide " << i << ":" << views.seen;
        }
    };
    expectSlides("smooth", graphics::SmoothFrames, 0);

    // Rapid: the second item of Settings, clicked once the drop-down shows its items.
    game.ClickMenu(1);
    WindowId settings = 0;
    QImage shot;
    ASSERT_TRUE(PollUntil(std::chrono::seconds(5), [&] {
        for (const WindowId w : game.X().WindowsOfClass("varrowin")) {
            shot = w != game.Window() ? game.X().Grab(w) : QImage();
            if (!shot.isNull() && ReadMenuRows(shot).size() > 1) {
                settings = w;
                return true;
            }
        }
        return false;
    })) << "Settings did not open";
    game.X().ClickAt(settings, QPoint(shot.width() / 2, ReadMenuRows(shot)[1].Middle()));
    ASSERT_TRUE(PollUntil(std::chrono::seconds(5), [&] {
        return game.X().WindowsOfClass("varrowin").size() == 1;
    })) << "Settings did not close";
    expectSlides("rapid", 1, 3);

    game.ClickMenu(0);
    EXPECT_EQ(game.ExitWithin(), 0) << "Exit";
}

}  // namespace
}  // namespace e2e
