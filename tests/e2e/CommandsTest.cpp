// End-to-end: the commands as a person uses them, on a private X server without a
// window manager: the Settings marks, Rapid, Reverse and a picture, the sample's
// double-click, the About window closed with OK and with its close box, the solve
// button reached with Tab and pressed with Space, RESET and Exit. What the game publishes
// to assistive technology (the status line's text, the windows' names, the boards'
// cells) is read on a session bus of the suite's own and checked against the screen.
// Each test leaves the drop-downs (settings-*.png, key-*.png), the screen with the About
// window (about.png) and the game window at each step in its folder for a person to look
// at.
#include <algorithm>
#include <filesystem>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

using std::chrono::seconds;

constexpr const char* kAboutTitle = "About Varrowin";
// The status line's texts (ui/Unit1.cpp).
constexpr const char* kDontTouch = "Don't touch!!";
constexpr const char* kDone = "You did it!!";
const std::vector<std::string> kSettingsItems = {
    "Smooth",           "Rapid",   "Key", "Tesu", "Tesu & Obren", "Tesu", "Salvi & Gondrel",
    "Simple Pattern!!", "About..."};
const std::vector<std::string> kKeyItems = {"Normal", "Reverse"};
// Indexes of the Settings items the tests choose.
// The sample view's cells, the solved board's, as a screen reader names them.
const std::vector<std::string> kSolvedNames = {
    "Tile 1, row 1, column 1",    "Tile 2, row 1, column 2",  "Tile 3, row 1, column 3",
    "Tile 4, row 1, column 4",    "Tile 5, row 2, column 1",  "Tile 6, row 2, column 2",
    "Tile 7, row 2, column 3",    "Tile 8, row 2, column 4",  "Tile 9, row 3, column 1",
    "Tile 10, row 3, column 2",   "Tile 11, row 3, column 3", "Tile 12, row 3, column 4",
    "Tile 13, row 4, column 1",   "Tile 14, row 4, column 2", "Tile 15, row 4, column 3",
    "Empty cell, row 4, column 4"};
constexpr int kRapid = 1, kKey = 2, kSimplePattern = 7, kAbout = 8;
constexpr int kReverse = 1;

class CommandsTest : public testing::Test {
  protected:
    CommandsTest()
        : folder_(TestFolder()),
          game_(session_,
                [this] {
                    GameOptions options = GameIn(folder_);
                    options.environment = bus_->ProgramEnvironment();
                    return options;
                }()),
          view_(*bus_, "varrowin", folder_) {}

    // One session bus for the suite's games, its accessibility bus started before them.
    static void SetUpTestSuite() {
        std::filesystem::create_directories(VARROWIN_E2E_OUT);
        bus_ = std::make_unique<SessionBus>(Environment{}, VARROWIN_E2E_OUT "/dbus.txt");
        bus_->StartAccessibilityBus();
    }
    static void TearDownTestSuite() { bus_.reset(); }

    XDisplay& X() { return session_.X(); }

    // The game window once it stands still; with `from`, once it has changed from that
    // and stands still again.
    QImage Shot(const std::string& name, const QImage* from = nullptr) {
        QImage shot = from != nullptr ? game_.Changed(*from) : game_.Still();
        Keep(shot, folder_, name + ".png");
        return shot;
    }

    // --- Menus. A drop-down is a window of its own, shown beside the game window.

    // The visible drop-downs of the game, newest last: its windows but the game window
    // and the About window.
    std::vector<WindowId> Popups() {
        std::vector<WindowId> popups = X().WindowsOfClass("varrowin");
        const std::vector<WindowId> about = X().WindowsNamed(kAboutTitle);
        std::erase_if(popups, [&](WindowId w) {
            return w == game_.Window() || std::find(about.begin(), about.end(), w) != about.end();
        });
        return popups;
    }

    // Waits until that many drop-downs are open; returns the newest.
    WindowId WaitPopups(std::size_t count) {
        std::vector<WindowId> popups;
        const bool open = PollUntil(seconds(5), [&] {
            popups = Popups();
            return popups.size() == count;
        });
        if (!open) {
            ADD_FAILURE() << "expected " << count << " open drop-downs, saw " << popups.size();
            return 0;
        }
        return popups.empty() ? 0 : popups.back();
    }

    // A screenshot of the drop-down once it shows all its items.
    QImage ShootMenu(WindowId popup, const std::string& name, std::size_t items) {
        QImage shot;
        const bool shown = PollUntil(seconds(5), [&] {
            shot = X().Grab(popup);
            return !shot.isNull() && ReadMenuRows(shot).size() == items;
        });
        Keep(shot, folder_, name + ".png");
        EXPECT_TRUE(shown) << name << ": the drop-down does not show its " << items << " items";
        return shot;
    }

    // The names of the marked items, comma-separated; fails unless the drop-down shows
    // exactly that many items.
    static std::string Marks(const QImage& shot, const std::vector<std::string>& names) {
        const std::vector<MenuRow> rows = ReadMenuRows(shot);
        EXPECT_EQ(rows.size(), names.size()) << "items of the drop-down";
        std::string marked;
        for (std::size_t i = 0; i < rows.size() && i < names.size(); ++i) {
            if (rows[i].marked) {
                marked += (marked.empty() ? "" : ",") + names[i];
            }
        }
        return marked;
    }

    // The middle of an item of a drop-down, in its window.
    static QPoint ItemAt(const QImage& shot, int index) {
        const std::vector<MenuRow> rows = ReadMenuRows(shot);
        if (index >= static_cast<int>(rows.size())) {
            ADD_FAILURE() << "the drop-down has no item " << index;
            return {};
        }
        return {shot.width() / 2, rows[static_cast<std::size_t>(index)].Middle()};
    }

    // A click on that item of a drop-down; the menus close.
    void Choose(WindowId popup, const QImage& shot, int index) {
        X().ClickAt(popup, ItemAt(shot, index));
        EXPECT_TRUE(PollUntil(seconds(5), [&] { return Popups().empty(); }))
            << "choosing item " << index << " left the menu open";
    }

    // Opens Settings, checks its marks and leaves it open; its screenshot is
    // settings-<name>.png.
    void ExpectSettingsMarks(const std::string& name, const std::string& marks) {
        game_.ClickMenu(1);
        settings_ = WaitPopups(1);
        settingsShot_ = ShootMenu(settings_, "settings-" + name, kSettingsItems.size());
        EXPECT_EQ(Marks(settingsShot_, kSettingsItems), marks) << "Settings (" << name << ")";
    }

    // With Settings open, hovers over "Key" (or clicks it) and checks the submenu's
    // marks; its screenshot is key-<name>.png.
    void ExpectKeyMarks(const std::string& name, const std::string& marks, bool click = false) {
        X().MoveTo(settings_, ItemAt(settingsShot_, kKey));
        if (click) {
            X().Click();
        }
        key_ = WaitPopups(2);
        keyShot_ = ShootMenu(key_, "key-" + name, kKeyItems.size());
        EXPECT_EQ(Marks(keyShot_, kKeyItems), marks) << "Key (" << name << ")";
    }

    // Escape closes the open drop-downs one by one.
    void CloseMenus() {
        for (std::size_t n = Popups().size(); n > 0; --n) {
            X().Key("Escape");
        }
        EXPECT_TRUE(PollUntil(seconds(5), [&] { return Popups().empty(); }))
            << "the menus did not close";
    }

    // --- The game window's views and status line.

    // The play area holds fifteen different tiles of the picture and one black cell,
    // or (whole) the whole picture; the sample view holds the solved tiles and a black
    // last cell.
    void ExpectBoard(const QImage& shot, const std::string& name, int picture, bool whole) {
        EXPECT_EQ(game_.BoardProblems(shot, Picture(picture), whole), "") << name;
        EXPECT_EQ(game_.SampleProblems(shot, Picture(picture)), "") << name;
    }

    // What the game publishes once its status line reads `status` (5 s), against the
    // screenshot: the status band shows text exactly when there is some; the game window's
    // name alone; the play area named "Puzzle", or "Puzzle, solved" while it shows the
    // whole picture, with its cells named as they show; the sample view's cells named as
    // the solved board's.
    void ExpectPublished(const QImage& shot, const std::string& name, int picture,
                         const std::string& status) {
        Published published;
        PollUntil(Scaled(seconds(5)), [&] {
            published = view_.Read();
            return published.status == status;
        });
        ASSERT_TRUE(published.found) << name << ": the game is not on the accessibility bus";
        EXPECT_EQ(published.status, status) << name << ": the status line";
        EXPECT_EQ(game_.Status(shot).Empty(), status.empty())
            << name << ": the status band shows " << game_.Status(shot).ToString();
        EXPECT_EQ(published.windows, std::vector<std::string>{Game::kTitle}) << name;
        const Cells cells = game_.Board(shot, Picture(picture));
        const bool whole = cells[15] == kLastOfPicture;
        const PublishedList* area = published.List("Puzzle");
        ASSERT_NE(area, nullptr) << name << ": no play area";
        EXPECT_EQ(area->name, whole ? "Puzzle, solved" : "Puzzle") << name;
        EXPECT_EQ(area->cells, CellNames(cells)) << name << ": the play area's cells";
        const PublishedList* sample = published.List("Sample");
        ASSERT_NE(sample, nullptr) << name << ": no sample view";
        EXPECT_EQ(sample->cells, kSolvedNames) << name << ": the sample's cells";
    }

    // Rapid, then the fifth picture, chosen from Settings.
    void ChooseRapidAndTheFifthPicture() {
        ExpectSettingsMarks("before-rapid", "Smooth,Tesu");
        Choose(settings_, settingsShot_, kRapid);
        ExpectSettingsMarks("before-picture", "Rapid,Tesu");
        Choose(settings_, settingsShot_, kSimplePattern);
    }

    // --- The About window.

    // Chooses "About..." and waits for the window, which has its design's size and
    // stands in the middle of the screen, each time.
    WindowId OpenAbout(const std::string& name) {
        ExpectSettingsMarks(name, "Rapid,Simple Pattern!!");
        Choose(settings_, settingsShot_, kAbout);
        const std::optional<WindowId> about = X().WaitForWindow(kAboutTitle, seconds(10));
        if (!about) {
            ADD_FAILURE() << "the About window did not appear";
            return 0;
        }
        EXPECT_TRUE(X().WaitStill(*about)) << "the About window kept changing";
        const QRect g = X().Geometry(*about);
        EXPECT_EQ(g.size(), AboutLayout::Of(AboutDesign()).client) << "the About window's size";
        const QSize screen = X().ScreenSize();
        EXPECT_LE(std::abs(2 * g.x() + g.width() - screen.width()), 2)
            << "the About window is not centred: at " << g.x() << "," << g.y();
        EXPECT_LE(std::abs(2 * g.y() + g.height() - screen.height()), 2)
            << "the About window is not centred: at " << g.x() << "," << g.y();
        return *about;
    }

    bool AboutClosed() {
        return PollUntil(seconds(5), [&] { return X().WindowsNamed(kAboutTitle).empty(); });
    }

    // The pointer off the game window, in the screen's corner.
    void PointerAway() {
        X().MoveToScreen(QPoint(X().ScreenSize().width() - 10, X().ScreenSize().height() - 10));
    }

    static inline std::unique_ptr<SessionBus> bus_;
    std::string folder_;
    XSession session_;
    Game game_;
    AccessibleView view_;
    WindowId settings_ = 0;
    QImage settingsShot_;
    WindowId key_ = 0;
    QImage keyShot_;
};

// Start, and the first opening of Settings: Smooth, Normal and the first picture; then
// Rapid, the fifth picture and Reverse, each mark following at the next opening.
TEST_F(CommandsTest, TheSettingsMarksFollowTheCommands) {
    const QImage start = Shot("start");
    ExpectBoard(start, "start", 1, false);
    ExpectPublished(start, "start", 1, "");

    ExpectSettingsMarks("first", "Smooth,Tesu");
    ExpectKeyMarks("first", "Normal");
    CloseMenus();

    ExpectSettingsMarks("before-rapid", "Smooth,Tesu");
    Choose(settings_, settingsShot_, kRapid);
    ExpectSettingsMarks("rapid", "Rapid,Tesu");
    ExpectKeyMarks("rapid", "Normal");
    CloseMenus();

    const QImage before = Shot("before-picture");
    ExpectSettingsMarks("before-picture", "Rapid,Tesu");
    Choose(settings_, settingsShot_, kSimplePattern);
    const QImage chosen = Shot("picture-chosen", &before);
    ExpectBoard(chosen, "picture-chosen", 5, false);
    EXPECT_NE(chosen, before) << "choosing a picture did not change the screen";

    ExpectSettingsMarks("picture", "Rapid,Simple Pattern!!");
    ExpectKeyMarks("picture", "Normal");
    Choose(key_, keyShot_, kReverse);
    ExpectSettingsMarks("reverse", "Rapid,Simple Pattern!!");
    ExpectKeyMarks("reverse", "Reverse", true);
    CloseMenus();
}

// The sample's double-click shows a message; About, while open, keeps the game from
// every input and, closed with OK, gives it the keyboard back: Tab reaches the solve
// button and Space presses it; RESET deals anew; About closed with its close box leaves
// the solve button with the focus; Exit ends the game with 0.
TEST_F(CommandsTest, TheSampleAboutTheSolveButtonResetAndExit) {
    const QImage start = Shot("start");
    ChooseRapidAndTheFifthPicture();
    const QImage chosen = Shot("picture-chosen", &start);

    X().MoveTo(game_.Window(), game_.Layout().sample.center());
    X().Click(1, 2, std::chrono::milliseconds(80));
    const QImage dontTouch = Shot("dont-touch", &chosen);
    ExpectBoard(dontTouch, "dont-touch", 5, false);
    ExpectPublished(dontTouch, "dont-touch", 5, kDontTouch);

    // While About is open, a click on RESET, an arrow key and the game window's close
    // box reach nothing: the game window is the same afterwards (it lies partly under
    // the About window meanwhile).
    const QImage before = Shot("before-about");
    const WindowId about = OpenAbout("before-about");
    Keep(X().GrabScreen(), folder_, "about.png");
    std::vector<std::string> windows = view_.Read().windows;
    std::sort(windows.begin(), windows.end());
    EXPECT_EQ(windows, (std::vector<std::string>{kAboutTitle, Game::kTitle}))
        << "the windows' names with About open";
    game_.ClickAt(game_.Layout().reset.center());
    X().Key("Up");
    X().Close(game_.Window());
    X().ClickAt(about, AboutLayout::Of(AboutDesign()).ok.center());
    EXPECT_TRUE(AboutClosed()) << "OK did not close the About window";
    EXPECT_TRUE(game_.Program().Running()) << "the game ended while the About window was open";

    // The solve button from the keyboard, before any click on the game window: Tab from
    // the log reaches it, Space presses it. The pointer is off the window, so the keys
    // reach the game only through the keyboard focus that the About window gave back.
    const QImage afterAbout = Shot("after-about");
    EXPECT_EQ(afterAbout, before) << "the game window changed while About was open";
    PointerAway();
    X().Key("Tab");
    X().Key("space");
    const QImage solved = Shot("solved", &afterAbout);
    ExpectBoard(solved, "solved", 5, true);
    ExpectPublished(solved, "solved", 5, kDone);

    // RESET: a new deal of the same picture, the status line empty.
    game_.ClickAt(game_.Layout().reset.center());
    const QImage reset = Shot("reset", &solved);
    ExpectBoard(reset, "reset", 5, false);
    ExpectPublished(reset, "reset", 5, "");

    // About again, closed with its close box: the solve button has the focus again, so
    // Space solves at once.
    const WindowId again = OpenAbout("again-about");
    X().Close(again);
    EXPECT_TRUE(AboutClosed()) << "the close box did not close the About window";
    const QImage afterAgain = Shot("after-again-about");
    PointerAway();
    X().Key("space");
    ExpectBoard(Shot("solved-again", &afterAgain), "solved-again", 5, true);

    game_.ClickMenu(0);
    EXPECT_EQ(game_.ExitWithin(), 0) << "Exit";
}

}  // namespace
}  // namespace e2e
