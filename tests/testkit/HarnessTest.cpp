// The harness's own readers and statistics, on small images and samples made here,
// without any display: the end-to-end tests stand on them.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/ScratchFolder.h"
#include "tests/testkit/Harness.h"

namespace e2e {
namespace {

// A board drawn as the game draws it: the picture's tiles in the order of `cells`
// (1..15, 16 black), each tile's outer ring of pixels changed as a bevel would.
QImage BoardOf(const QImage& picture, const Cells& cells, QPoint at, QSize canvas) {
    QImage shot(canvas, QImage::Format_RGB32);
    shot.fill(qRgb(240, 240, 240));
    QPainter p(&shot);
    for (int i = 0; i < 16; ++i) {
        // Cells run row by row, four to a row: i = 13 lands at column 1, row 3, so 32 right and 96
        // below `at`.
        const QPoint to = at + QPoint(i % 4 * 32, i / 4 * 32);
        // Cell values count from 1, tiles of the picture from 0, so 16 becomes 15, the black cell.
        const int tile = cells[static_cast<std::size_t>(i)] - 1;
        if (tile == 15) {
            p.fillRect(QRect(to, QSize(32, 32)), Qt::black);
            continue;
        }
        // The source square follows from the tile's number and the target from the cell's place:
        // value 9 is tile 8, cut from (0, 64) of the picture.
        p.drawImage(to, picture.copy(tile % 4 * 32, tile / 4 * 32, 32, 32));
        p.setPen(Qt::white);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so 31 x 31 outlines exactly the 32 x 32 tile.
        p.drawRect(QRect(to, QSize(31, 31)));
    }
    return shot;
}

// Works on its own copy of the image, so the caller's stays as drawn. Only the red channel moves,
// and it stops at 255: the white rings keep their colour while a grey of 240 becomes 243 at step
// 3.
QImage Shifted(QImage image, int step) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            image.setPixel(x, y, qRgb(std::min(255, qRed(c) + step), qGreen(c), qBlue(c)));
        }
    }
    return image;
}

// A shuffled board with the black cell (16) at index 12, the first cell of the bottom row.
const Cells kDeal = {5, 1, 3, 4, 9, 2, 7, 8, 13, 6, 11, 12, 16, 14, 10, 15};

TEST(HarnessTest, ReadsABoardWithinItsToleranceAndNoFurther) {
    const QImage picture = LoadPicture(VARROWIN_RESOURCE_DIR, 1);
    // BoardOf cuts 32-pixel tiles out of a 4 x 4 grid, so another picture size would make all that
    // follows meaningless; the assertion stops the test here.
    ASSERT_EQ(picture.size(), QSize(128, 128));
    // The board covers x 8 to 135 and y 40 to 167 of the canvas, which leaves a grey margin on
    // every side.
    const QImage shot = BoardOf(picture, kDeal, {8, 40}, {144, 200});
    EXPECT_EQ(Format(ReadBoard(shot, {8, 40}, picture)), Format(kDeal));
    EXPECT_EQ(BlankOf(kDeal), 12);
    // An empty string means no problem. The same shot passes with the last flag false and is
    // reported with it true, so the flag alone decides here.
    EXPECT_EQ(BoardProblems(shot, {8, 40}, picture, false), "");
    EXPECT_NE(BoardProblems(shot, {8, 40}, picture, true), "");
    // One pixel off, every cell reads as no tile.
    EXPECT_NE(BoardProblems(shot, {9, 40}, picture, false), "");

    // A compositor's colour steps: read within the tolerance, not beyond it.
    struct Case {
        int step;
        int tolerance;
        bool reads;
    };
    // The tolerance is inclusive: a step of 4 passes at tolerance 4 and a step of 5 does not. At
    // tolerance 0 even a single step is too much.
    for (const Case c :
         {Case{3, 4, true}, Case{4, 4, true}, Case{5, 4, false}, Case{1, 0, false}}) {
        const QImage stepped = Shifted(shot, c.step);
        EXPECT_EQ(BoardProblems(stepped, {8, 40}, picture, false, c.tolerance).empty(), c.reads)
            << "step " << c.step << ", tolerance " << c.tolerance;
    }

    // The sample view, found on a larger screen by its first tile.
    const QImage screen = BoardOf(picture, SolvedCells(), {301, 77}, {500, 300});
    EXPECT_EQ(FindSample(screen, picture), QPoint(301, 77));
    EXPECT_EQ(SampleProblems(screen, {301, 77}, picture), "");
    // The shuffled shot does hold tile 1, in its second cell at (40, 40), but a sample starting
    // there would reach x = 167, beyond the 144-pixel canvas. Meeting the first tile must not be
    // enough.
    EXPECT_FALSE(FindSample(shot, picture).has_value());
}

TEST(HarnessTest, ReadsADropDownsItemsAndMarks) {
    // Three items with text right of the check column, the second marked, a separator
    // (a grey line, no text) between the first and second.
    QImage menu(120, 70, QImage::Format_RGB32);
    menu.fill(qRgb(246, 245, 244));
    QPainter p(&menu);
    p.fillRect(30, 5, 40, 9, Qt::black);
    p.fillRect(4, 20, 100, 1, QColor(200, 200, 200));
    p.fillRect(30, 27, 50, 9, Qt::black);
    // The mark stands left of the text, at x 8 to 15, and its rows 28 to 35 lie within the text's
    // rows 27 to 35, so it belongs to the second item.
    p.fillRect(8, 28, 8, 8, Qt::black);
    p.fillRect(30, 50, 30, 9, Qt::black);
    p.fillRect(110, 50, 6, 8, Qt::black);  // a submenu's arrow is no text
    const std::vector<MenuRow> rows = ReadMenuRows(menu);
    // The rows are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].top, 5);
    // Both ends are inclusive: nine pixel rows from 5 end at 13. Likewise the third item covers 50
    // to 58, which puts its middle at 54.
    EXPECT_EQ(rows[0].bottom, 13);
    EXPECT_FALSE(rows[0].marked);
    EXPECT_TRUE(rows[1].marked);
    EXPECT_FALSE(rows[2].marked);
    EXPECT_EQ(rows[2].Middle(), 54);

    // The top 15 pixel rows hold only the first item's text, so the strip can serve as a menu bar
    // with one entry. Its right edge is inclusive too: 30 + 40 - 1 = 69.
    const std::vector<MenuBarItem> items = ReadMenuBar(menu.copy(0, 0, 120, 15));
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0].left, 30);
    EXPECT_EQ(items[0].right, 69);
}

TEST(HarnessTest, FingerprintsTextByItsPattern) {
    QImage band(144, 24, QImage::Format_RGB32);
    band.fill(qRgb(240, 240, 240));
    // A band of one colour has no text, whatever that colour is compared with white.
    EXPECT_TRUE(ReadText(band).Empty());
    QImage a = band;
    QImage b = band;
    // The temporary painter is gone at the end of the statement, so `a` is finished before it is
    // read; the named painter for `b` needs its end() for the same.
    QPainter(&a).fillRect(10, 8, 20, 9, Qt::black);
    QPainter pb(&b);
    pb.fillRect(10, 8, 20, 9, Qt::black);
    pb.fillRect(15, 10, 2, 2, Qt::white);  // the same box, another pattern
    pb.end();
    EXPECT_EQ(ReadText(a).box, QRect(10, 8, 20, 9));
    // The copy has pixels of its own, so equality has to come from the content and not from shared
    // image data.
    EXPECT_TRUE(ReadText(a) == ReadText(a.copy()));
    EXPECT_FALSE(ReadText(a) == ReadText(b));
}

TEST(HarnessTest, StatisticsOfSamples) {
    struct Case {
        std::vector<double> values;
        double median;
        double p50;
        double p99;
    };
    // No samples give 0 instead of an error. For an even count the median is the mean of the
    // middle two, (2 + 3) / 2 = 2.5, while a percentile is a sample itself. The expected values
    // fit the sorted index p / 100 * (n - 1) rounded down: for p99 of four samples 2.97 becomes 2,
    // the value 3; of five, 3.96 becomes 3, the value 4.
    for (const Case& c : {Case{{}, 0, 0, 0}, Case{{7}, 7, 7, 7}, Case{{4, 1, 3, 2}, 2.5, 2, 3},
                          Case{{5, 1, 4, 2, 3}, 3, 3, 4}}) {
        EXPECT_EQ(Median(c.values), c.median);
        EXPECT_EQ(Percentile(c.values, 50), c.p50);
        EXPECT_EQ(Percentile(c.values, 99), c.p99);
    }
    // The first frame keeps its initial time of zero. Three frames give two intervals, in
    // milliseconds: 5500 us is 5.5, and 11500 - 5500 = 6000 us is 6.0.
    std::vector<Frame> frames(3);
    frames[1].at = std::chrono::microseconds(5500);
    frames[2].at = std::chrono::microseconds(11500);
    EXPECT_EQ(Intervals(frames), (std::vector<double>{5.5, 6.0}));
}

TEST(HarnessTest, LayoutFromTheDesign) {
    const ScratchFolder folder;
    const std::string path = folder.File("layout.dfm");
    // The temporary stream closes the file at the end of the statement, before Design::Read opens
    // it. The caption looks like an assignment inside a string, and ClientHeight follows the
    // nested objects, so the form's properties have to be gathered from both sides of them.
    std::ofstream(path) << "object Form1: TForm1\n  ClientWidth = 681\n  Caption = 'x = 3'\n"
                           "  object IMG_area: TImage\n    Left = 8\n    Top = 40\n"
                           "    Width = 1\n    Height = 1\n  end\n"
                           "  object IMG_samp: TImage\n    Left = 8\n    Top = 200\n"
                           "    Width = 105\n    Height = 105\n  end\n"
                           "  object SB_Reset: TSpeedButton\n    Left = 8\n    Top = 8\n"
                           "    Width = 105\n    Height = 25\n  end\n"
                           "  object StatusBar: TStatusBar\n    Height = 24\n  end\n"
                           "  ClientHeight = 562\nend\n";
    const Design design = Design::Read(path);
    EXPECT_EQ(design.ClientSize(), QSize(681, 562));
    // The caption is in the file, but only integer properties are kept, so asking for it fails
    // like asking for an absent one.
    EXPECT_THROW(design.Value("Form1", "Caption"), std::out_of_range);

    // The window as shown: 144 wide, the client area 356 high below a 25-pixel menu bar.
    const GameLayout one = GameLayout::Of(design, 381);
    EXPECT_EQ(one.menuHeight, 25);
    EXPECT_EQ(one.Window(), QSize(144, 381));
    // The design's 1 x 1 size is ignored in favour of the 128-pixel board, and the top is 25 + 40
    // = 65.
    EXPECT_EQ(one.area, QRect(8, 65, 128, 128));
    EXPECT_EQ(one.sample, QRect(8, 225, 128, 128));
    // The status bar ends the client area: 356 - 24 = 332, moved down by the menu bar's 25.
    EXPECT_EQ(one.status, QRect(0, 357, 144, 24));
    EXPECT_EQ(one.Cell(3, 3), QPoint(8 + 96 + 16, 65 + 96 + 16));
    // At scale 2 the client area takes 712 of the 742 pixels, leaving a menu bar of 30. That
    // height is in device pixels already and is not scaled again: the area's top is 30 + 2 * 40 =
    // 110.
    const GameLayout two = GameLayout::Of(design, 2 * 356 + 30, 2);
    EXPECT_EQ(two.menuHeight, 30);
    EXPECT_EQ(two.area, QRect(16, 110, 256, 256));
    EXPECT_EQ(GameLayout::Client(design).area, QRect(8, 40, 128, 128));
}

TEST(HarnessTest, ReadsTheTimeOfALineOfWestonsProtocolLog) {
    using namespace std::chrono;
    const auto a = e2e::WestonLogTime("[2026-12-18 17:01:17.824][proto] client rq x.commit()");
    const auto b = e2e::WestonLogTime("[2026-12-18 17:01:18.009][proto] client rq x.commit()");
    // Both times are dereferenced next, which needs them to hold a value. The pair crosses a full
    // second, so the milliseconds alone would give a negative difference.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(duration_cast<milliseconds>(*b - *a).count(), 185);
    // No stamp, a stamp without milliseconds and one with a letter among its digits must each give
    // no time rather than a wrong one.
    for (const char* line : {"", "client rq x.commit()", "[2026-12-18 17:01:17][proto] x.commit()",
                             "[2026-12-18 17:01:17.8x4][proto] x.commit()"}) {
        EXPECT_FALSE(e2e::WestonLogTime(line)) << line;
    }
}

TEST(HarnessTest, ReadsAProtocolRequestInEveryLogsForm) {
    // Whatever the log's form, a request comes out with '@' before object numbers, also for
    // objects among its arguments. Lines that are no request give an empty string.
    const struct {
        const char* line;
        const char* request;
    } cases[] = {
        // A client's log, libwayland 1.21 and 1.23.
        {"[3954612.041]  -> xdg_toplevel@16.set_app_id(\"org.example.varrowin\")",
         "xdg_toplevel@16.set_app_id(\"org.example.varrowin\")"},
        {"[3954612.041] {Default Queue}  -> xdg_toplevel#16.set_app_id(\"org.example.varrowin\")",
         "xdg_toplevel@16.set_app_id(\"org.example.varrowin\")"},
        {"[1.5] {Default Queue}  -> xdg_toplevel#21.set_parent(xdg_toplevel#16)",
         "xdg_toplevel@21.set_parent(xdg_toplevel@16)"},
        {"[1.5] {Default Queue} wl_display#1.delete_id(3)", ""},  // an event
        // weston's.
        {"[2026-12-18 17:01:17.824][proto] client 0x55d rq wl_surface@7.attach(wl_buffer@3, 0, 0)",
         "wl_surface@7.attach(wl_buffer@3, 0, 0)"},
        // A '#' in a text is the text's.
        {"[1.5]  -> xdg_toplevel#16.set_title(\"No #1\")", "xdg_toplevel@16.set_title(\"No #1\")"},
        {"qt.qpa.wayland: a complaint", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(e2e::ProtocolRequest(c.line), c.request) << c.line;
    }
    // Lines that hold no request leave no trace, not even an empty line, and each request kept
    // ends with a newline, the last one included.
    EXPECT_EQ(e2e::ProtocolRequests(std::string(cases[1].line) + "\nnoise\n" + cases[5].line),
              std::string(cases[1].request) + "\n" + cases[5].request + "\n");
}

TEST(HarnessTest, ListsTheSharedObjectsOfAProcess) {
    const std::vector<std::string> objects = MappedObjects(getpid());
    EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const std::string& path) {
        return path.find("/libc.so.6") != std::string::npos;
    }));
    EXPECT_TRUE(std::none_of(objects.begin(), objects.end(), [](const std::string& path) {
        return path.find("testkit_test") != std::string::npos;
    })) << "the executable is no shared object";
    // There is no /proc/-1/maps, so the stream fails to open and the list stays empty without an
    // error.
    EXPECT_TRUE(MappedObjects(-1).empty());
}

// ---------------------------------------------------------------------------------
// Child processes

std::optional<int> Shell(const std::string& script, std::chrono::milliseconds limit) {
    ProcessOptions o;
    o.argv = {"/bin/sh", "-c", script};
    return RunToExit(o, limit);
}

// Exit codes as a shell gives them: a signal's is 128 + its number; one that runs past
// its limit is killed and has none.
TEST(HarnessTest, AProcessEndsWithItsExitCodeOrIsKilledAtItsLimit) {
    EXPECT_EQ(Shell("exit 0", std::chrono::seconds(10)), 0);
    EXPECT_EQ(Shell("exit 3", std::chrono::seconds(10)), 3);
    // `$$` is the shell's own pid, so the shell ends by the signal instead of exiting with a code.
    EXPECT_EQ(Shell("kill -TERM $$", std::chrono::seconds(10)), 128 + SIGTERM);

    ProcessOptions o;
    o.argv = {"sleep", "60"};
    Process sleeper(o);
    EXPECT_TRUE(sleeper.Running());
    EXPECT_GT(sleeper.Pid(), 0);
    const auto start = std::chrono::steady_clock::now();
    // ExitWithin kills the child once the limit has passed and waits for its end before it returns
    // nothing, so the child is no longer running two lines below.
    EXPECT_EQ(sleeper.ExitWithin(std::chrono::milliseconds(100)), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(sleeper.Running());
    // The first call's empty result meant the limit was missed; the exit was still recorded, and a
    // later call returns it at once: 128 + 9 = 137.
    EXPECT_EQ(sleeper.ExitWithin(std::chrono::seconds(1)), 128 + SIGKILL);

    Process interrupted(o);
    interrupted.Signal(SIGINT);
    EXPECT_EQ(interrupted.ExitWithin(std::chrono::seconds(10)), 128 + SIGINT);
}

TEST(HarnessTest, AProcessGetsItsEnvironmentFolderAndFiles) {
    const ScratchFolder folder;
    // The child's environment starts from the test's own as it is when the Process is constructed,
    // so both variables must be set before that.
    setenv("VARROWIN_HARNESS_KEPT", "kept", 1);
    setenv("VARROWIN_HARNESS_GONE", "there", 1);
    ProcessOptions o;
    o.argv = {"/bin/sh", "-c",
              "echo \"$VARROWIN_HARNESS_KEPT ${VARROWIN_HARNESS_GONE-unset} $CHOSEN $(pwd)\"; "
              "echo complaint >&2"};
    // The changes apply in order, so the second CHOSEN wins, and a name without a value is
    // removed. The script's `${...-unset}` tells removed from empty: it prints "unset" only for a
    // variable that does not exist.
    o.environment = {
        {"CHOSEN", "first"}, {"VARROWIN_HARNESS_GONE", std::nullopt}, {"CHOSEN", "second"}};
    o.workingDirectory = "/";
    o.stdoutFile = folder.File("out.txt");
    o.stderrFile = folder.File("err.txt");
    Process process(o);
    EXPECT_EQ(process.ExitWithin(std::chrono::seconds(10)), 0);
    EXPECT_EQ(ReadFile(o.stdoutFile), "kept unset second /\n");
    EXPECT_EQ(process.Stderr(), "complaint\n");
    unsetenv("VARROWIN_HARNESS_KEPT");
    unsetenv("VARROWIN_HARNESS_GONE");

    ProcessOptions missing;
    missing.argv = {"/nonexistent/program"};
    EXPECT_THROW(Process{missing}, std::runtime_error);
    // This program exists, so the failure can only come from the error file, whose folder is
    // missing.
    missing.argv = {"true"};
    missing.stderrFile = folder.File("no/such/folder/err.txt");
    EXPECT_THROW(Process{missing}, std::runtime_error);
}

// The child of a test that is killed ends with it: here the test is a copy of this binary
// that starts a child, writes its pid down and kills itself.
TEST(HarnessTest, AProcessEndsWithTheTestThatStartedIt) {
    // The variable is set only for the copy started below, so the copy takes this branch and the
    // outer run skips it.
    if (const char* file = std::getenv("VARROWIN_HARNESS_ORPHAN_FILE")) {
        ProcessOptions o;
        o.argv = {"sleep", "60"};
        const Process child(o);
        // The temporary stream writes out and closes at the end of the statement; SIGKILL would
        // lose anything still buffered.
        std::ofstream(file) << child.Pid() << "\n";
        // SIGKILL runs no destructors, so ~Process cannot end the child here. Only the death
        // signal requested when the child was started can.
        raise(SIGKILL);
    }
    const ScratchFolder folder;
    ProcessOptions parent;
    parent.argv = {std::filesystem::read_symlink("/proc/self/exe").string(),
                   "--gtest_filter=HarnessTest.AProcessEndsWithTheTestThatStartedIt"};
    parent.environment = {{"VARROWIN_HARNESS_ORPHAN_FILE", folder.File("pid.txt")}};
    ASSERT_EQ(RunToExit(parent, std::chrono::seconds(20)), 128 + SIGKILL);
    // A missing or empty file reads as 0, which the next assertion rejects before it could be
    // taken for a pid.
    const int child = std::atoi(ReadFile(folder.File("pid.txt")).c_str());
    ASSERT_GT(child, 0);
    // Gone, or a zombie until init reaps it.
    const auto gone = [&] {
        std::string state;
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string pid, name;
        // The line starts "pid (name) state", and "(sleep)" has no space in it, so three words
        // reach the state. A failed read means that the process has left /proc.
        return !(stat >> pid >> name >> state) || state == "Z";
    };
    // The child's end follows its parent's without anyone waiting for it, so it gets up to 100 *
    // 20 ms = 2 s.
    for (int i = 0; i < 100 && !gone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone()) << "the child " << child << " outlived its parent";
}

}  // namespace
}  // namespace e2e
