// The commands of the game window, driven the way a player reaches them: RESET, the
// solve button from the keyboard, the Settings marks, the picture items, the sample
// view's double-click and the About window.
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <set>

#include "tests/support/Boards.h"
#include "tests/support/ProgramTest.h"

namespace {

using core::Grid;
using fixture::Solved;

// A seed whose deal is not the solved board.
std::uint32_t FixedSeed() {
    return 42;
}

void DealSolved(Grid& grid) {
    core::SetSolved(grid);
}

QWindow* GameWindow() {
    return Form1->Window()->windowHandle();
}

QPoint CentreOf(TControl* c) {
    return c->Widget()->mapTo(Form1->Window(), c->Widget()->rect().center());
}

void ClickReset() {
    QTest::mouseClick(GameWindow(), Qt::LeftButton, {}, CentreOf(Form1->SB_Reset));
}

// The solve button lies outside the visible client area: Tab from the log reaches it,
// Space presses it.
void PressSolveFromTheKeyboard() {
    Form1->Memo1->SetFocus();
    QTest::keyClick(GameWindow(), Qt::Key_Tab);
    ASSERT_TRUE(Form1->Button1->Focused());
    QTest::keyClick(GameWindow(), Qt::Key_Space);
}

void DoubleClickSample() {
    QTest::mouseDClick(GameWindow(), Qt::LeftButton, {}, CentreOf(Form1->IMG_samp));
}

// Opens the Settings drop-down as the menu bar does, and closes it again.
void OpenSettings() {
    QMenu* drop = Form1->MM_Settings->SubMenu();
    drop->popup(QPoint(0, 0));
    ASSERT_TRUE(drop->isVisible());
    drop->hide();
    // The offscreen platform makes a popup the active window, and nothing after it; on
    // a display the game window stays active.
    Form1->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Window()));
}

std::uint32_t Rgb(const TBitmap& b, int x, int y) {
    return b.ScanLine(y)[x] & 0xFFFFFFu;
}

// The picture a view is drawn from, as stored in its holder.
const TBitmap& Source(int pictureNo) {
    TImage* holders[] = {Form1->IMG_BaseOrg01, Form1->IMG_BaseOrg02, Form1->IMG_BaseOrg03,
                         Form1->IMG_BaseOrg04, Form1->IMG_BaseOrg05};
    return *holders[pictureNo - 1]->Picture();
}

// Each cell of the view shows the inside of its tile of the picture (the bevel aside),
// and the empty cell the black backdrop.
void ExpectTilesDrawn(TImage* view, const Grid& grid, int pictureNo) {
    const TBitmap& shown = *view->Picture();
    const TBitmap& picture = Source(pictureNo);
    for (int column = 1; column <= 4; ++column) {
        for (int row = 1; row <= 4; ++row) {
            const int tile = grid[column][row];
            const int x0 = (column - 1) * 32, y0 = (row - 1) * 32;
            const int px = (tile - 1) % 4 * 32, py = (tile - 1) / 4 * 32;
            for (int y = 1; y < 31; ++y) {
                for (int x = 1; x < 31; ++x) {
                    const std::uint32_t expected =
                        tile == core::BlankTile ? 0u : Rgb(picture, px + x, py + y);
                    ASSERT_EQ(Rgb(shown, x0 + x, y0 + y), expected)
                        << view->Name() << " cell " << column << "," << row << " at " << x << ","
                        << y;
                }
            }
        }
    }
}

Grid Dealt(std::uint32_t seed) {
    Grid g{};
    core::Deal(g, seed);
    return g;
}

int Completed() {
    return PlayStateProbe::Completed(*Form1);
}

std::string Status() {
    return Form1->StatusBar->SimpleText();
}

class Commands : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        PinSeed(&FixedSeed);  // a playable start, the same every run
    }

    // Starts the program, runs `check` on the running window, then closes it.
    void Check(const std::function<void()>& check) {
        EXPECT_EQ(Run([&] {
                      ASSERT_EQ(Board, Dealt(FixedSeed()));
                      check();
                      Form1->Close();
                  }),
                  0);
        EXPECT_TRUE(errors.empty());
    }
};

// ---------------------------------------------------------------------------------
// RESET

struct ResetCase {
    const char* name;
    void (*before)();     // the state RESET is pressed in
    void (*deal)(Grid&);  // what the shuffle deals; nullptr: from the seed
    int completed;
    const char* status;
};
void PrintTo(const ResetCase& c, std::ostream* os) {
    *os << c.name;
}

class Reset : public Commands, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(Reset, ReshufflesRedrawsEmptiesTheStatusLineAndChecksForCompletion) {
    Check([this] {
        const ResetCase& c = GetParam();
        c.before();
        PinDeal(c.deal);
        const int linesBefore = Form1->Memo1->Lines()->Count();
        ClickReset();
        EXPECT_EQ(Completed(), c.completed);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(Board, c.deal != nullptr ? Solved() : Dealt(FixedSeed()));
        if (c.completed == 1) {
            EXPECT_TRUE(AreaShowsTheWholePicture(&Source(1)));
        } else {
            ExpectTilesDrawn(Form1->IMG_area, Board, 1);
        }
        ExpectTilesDrawn(Form1->IMG_samp, SampleBoard, 1);
        EXPECT_EQ(Form1->Memo1->Lines()->Count(), linesBefore) << "commands write no log";
    });
}

INSTANTIATE_TEST_SUITE_P(
    From, Reset,
    ::testing::Values(
        // A shuffle that deals the solved board locks it at once, like a solved start.
        ResetCase{"ADealOfTheSolvedBoard", [] {}, &DealSolved, 1, "You did it!!"},
        ResetCase{"ACompletedGame", [] { PressSolveFromTheKeyboard(); }, nullptr, 0, ""},
        ResetCase{"DontTouch", [] { DoubleClickSample(); }, nullptr, 0, ""},
        ResetCase{"ACompletedGameIntoTheSolvedBoard", [] { PressSolveFromTheKeyboard(); },
                  &DealSolved, 1, "You did it!!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, ResetUnlocksABoardThatStartedSolved) {
    PinDeal(&DealSolved);
    EXPECT_EQ(Run([this] {
                  EXPECT_EQ(Completed(), 1);
                  PinDeal(nullptr);
                  ClickReset();
                  EXPECT_EQ(Completed(), 0);
                  EXPECT_EQ(Board, Dealt(FixedSeed()));
                  ExpectTilesDrawn(Form1->IMG_area, Board, 1);
                  Form1->Close();
              }),
              0);
}

// The shuffle takes the clock's second as its seed: two presses of RESET within one
// second deal the same board, whatever was played between them. Two presses on either
// side of a second's turn may differ, so a pair that straddled one is pressed again.
TEST_F(Commands, TwoResetsWithinOneSecondDealTheSameBoard) {
    Check([this] {
        PinSeed(nullptr);  // the clock, as in play
        constexpr int attempts = 10;
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            // Each press starts from the solved board, so a press that dealt nothing shows.
            PressSolveFromTheKeyboard();
            const std::uint32_t secondBefore = core::ClockSeed();
            ClickReset();
            const Grid first = Board;
            PressSolveFromTheKeyboard();
            ASSERT_EQ(Board, Solved());
            ClickReset();
            const Grid second = Board;
            if (core::ClockSeed() != secondBefore)
                continue;  // the second turned between the presses
            EXPECT_NE(first, Solved()) << "the first RESET dealt nothing";
            EXPECT_EQ(second, first) << "attempt " << attempt;
            EXPECT_EQ(Completed(), 0);
            ExpectTilesDrawn(Form1->IMG_area, Board, 1);
            return;
        }
        ADD_FAILURE() << "in " << attempts << " attempts no two presses fell within one second";
    });
}

// ---------------------------------------------------------------------------------
// The solve button

struct SolveCase {
    const char* name;
    void (*before)();
};
void PrintTo(const SolveCase& c, std::ostream* os) {
    *os << c.name;
}

class Solve : public Commands, public ::testing::WithParamInterface<SolveCase> {};

TEST_P(Solve, SolvesLocksAndShowsTheWholePicture) {
    Check([] {
        GetParam().before();
        PressSolveFromTheKeyboard();
        EXPECT_EQ(Board, Solved());
        EXPECT_EQ(Completed(), 1);
        EXPECT_EQ(Status(), "You did it!!");
        EXPECT_TRUE(AreaShowsTheWholePicture(&Source(PlayStateProbe::PictureNo(*Form1))));
        EXPECT_TRUE(Form1->Button1->Focused()) << "Space leaves the focus where it was";
    });
}

INSTANTIATE_TEST_SUITE_P(
    After, Solve,
    ::testing::Values(SolveCase{"TheStart", [] {}},
                      // The status line goes from "Don't touch!!" to "You did it!!".
                      SolveCase{"DontTouch", [] { DoubleClickSample(); }},
                      SolveCase{"ASolve", [] { PressSolveFromTheKeyboard(); }},
                      SolveCase{"APictureChoice", [] { Form1->Image41->Action()->trigger(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------
// The Settings marks

const char* const MarkNames[] = {"Smooth1", "Rapid1",  "KeyNormal", "KeyReverse", "Image11",
                                 "Image21", "Image31", "Image41",   "Image51"};

TMenuItem* Item(const std::string& name) {
    return dynamic_cast<TMenuItem*>(Form1->FindComponent(name));
}

// The items that carry a mark. Only a checked item is checkable, so an unchecked one
// shows no empty box.
std::set<std::string> Marked() {
    std::set<std::string> marked;
    for (const char* name : MarkNames) {
        TMenuItem* item = Item(name);
        EXPECT_EQ(item->Action()->isChecked(), item->Checked()) << name;
        EXPECT_EQ(item->Action()->isCheckable(), item->Checked()) << name;
        if (item->Checked()) {
            marked.insert(name);
        }
    }
    return marked;
}

struct MarkCase {
    const char* name;
    std::vector<const char*> chosen;  // items chosen in order, each from a fresh opening
    std::set<std::string> marks;      // after the next opening
    int smoothMode, keyMode, pictureNo;
};
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class Marks : public Commands, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(Marks, FollowTheMembersAtTheNextOpening) {
    Check([] {
        const MarkCase& c = GetParam();
        EXPECT_EQ(Marked(), std::set<std::string>{}) << "no marks before the first opening";
        for (const char* name : c.chosen) {
            OpenSettings();
            const std::set<std::string> before = Marked();
            Item(name)->Action()->trigger();
            // Speed and key items change no mark; the picture items set all five.
            if (std::string(name).starts_with("Image")) {
                std::set<std::string> expected;
                for (const std::string& m : before) {
                    if (!m.starts_with("Image")) {
                        expected.insert(m);
                    }
                }
                expected.insert(name);
                EXPECT_EQ(Marked(), expected) << name;
            } else {
                EXPECT_EQ(Marked(), before) << name;
            }
        }
        EXPECT_EQ(PlayStateProbe::SmoothMode(*Form1), c.smoothMode);
        EXPECT_EQ(PlayStateProbe::KeyMode(*Form1), c.keyMode);
        EXPECT_EQ(PlayStateProbe::PictureNo(*Form1), c.pictureNo);
        OpenSettings();
        EXPECT_EQ(Marked(), c.marks);
        OpenSettings();
        EXPECT_EQ(Marked(), c.marks) << "a second opening changes nothing";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Marks,
    ::testing::Values(
        MarkCase{"FirstOpening", {}, {"Smooth1", "KeyNormal", "Image11"}, 1, 0, 1},
        MarkCase{"Rapid", {"Rapid1"}, {"Rapid1", "KeyNormal", "Image11"}, 0, 0, 1},
        MarkCase{
            "RapidThenSmooth", {"Rapid1", "Smooth1"}, {"Smooth1", "KeyNormal", "Image11"}, 1, 0, 1},
        MarkCase{"Reverse", {"KeyReverse"}, {"Smooth1", "KeyReverse", "Image11"}, 1, 1, 1},
        MarkCase{"ReverseThenNormal",
                 {"KeyReverse", "KeyNormal"},
                 {"Smooth1", "KeyNormal", "Image11"},
                 1,
                 0,
                 1},
        MarkCase{"SmoothAgain", {"Smooth1"}, {"Smooth1", "KeyNormal", "Image11"}, 1, 0, 1},
        MarkCase{"APicture", {"Image31"}, {"Smooth1", "KeyNormal", "Image31"}, 1, 0, 3},
        MarkCase{"TwoPicturesRapidReverse",
                 {"Image51", "Rapid1", "KeyReverse", "Image21"},
                 {"Rapid1", "KeyReverse", "Image21"},
                 0,
                 1,
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, NoMenuItemHasAShortcutOrAnAccelerator) {
    Check([] {
        int items = 0;
        for (int i = 0; i < Form1->ComponentCount(); ++i) {
            auto* item = dynamic_cast<TMenuItem*>(Form1->Components(i));
            if (item == nullptr) {
                continue;
            }
            ++items;
            EXPECT_TRUE(item->Action()->shortcut().isEmpty()) << item->Name();
            EXPECT_TRUE(QKeySequence::mnemonic(item->Action()->text()).isEmpty()) << item->Name();
        }
        EXPECT_EQ(items, 16) << "every item of the menu tree";
    });
}

// With F10 (or a lone Alt) the menu bar takes the keyboard: the arrows walk it and
// its drop-downs, Return chooses; the keyboard then goes back to the log.
struct KeyboardCase {
    const char* name;
    std::vector<int> keys;  // after F10
    std::function<void()> check;
};
void PrintTo(const KeyboardCase& c, std::ostream* os) {
    *os << c.name;
}

class Keyboard : public Commands, public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(Keyboard, ReachesEveryCommandThroughTheMenuBar) {
    Check([] {
        Form1->Memo1->SetFocus();
        PlayStateProbe::SetKeyMode(*Form1, 0);
        const int lines = Form1->Memo1->Lines()->Count();
        QTest::keyClick(GameWindow(), Qt::Key_F10);
        for (int key : GetParam().keys) {
            QTest::keyClick(GameWindow(), static_cast<Qt::Key>(key));
        }
        GetParam().check();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(Form1->Memo1->Focused()) << "the keyboard is back with the log";
        // F10 was a key for the play input; the keys of the menus were not.
        EXPECT_EQ(Form1->Memo1->Lines()->Count(), lines + 3);
        EXPECT_EQ(Board, Dealt(FixedSeed())) << "an arrow played";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Keyboard,
    ::testing::Values(
        // The drop-down opens on its first item, Smooth.
        KeyboardCase{"Rapid",
                     {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
                     [] { EXPECT_EQ(PlayStateProbe::SmoothMode(*Form1), 0); }},
        KeyboardCase{"Reverse",
                     {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right,
                      Qt::Key_Down, Qt::Key_Return},
                     [] { EXPECT_EQ(PlayStateProbe::KeyMode(*Form1), 1); }},
        KeyboardCase{"APicture",
                     {Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return},
                     [] { EXPECT_EQ(PlayStateProbe::PictureNo(*Form1), 5); }},
        KeyboardCase{"About",
                     {Qt::Key_Right, Qt::Key_Down, Qt::Key_Up},
                     [] {
                         QTimer::singleShot(0, [] {
                             EXPECT_TRUE(QTest::qWaitForWindowActive(Form2->Window()));
                             Form2->Close();
                         });
                         QTest::keyClick(GameWindow(), Qt::Key_Return);
                         EXPECT_FALSE(Form2->Visible());
                         EXPECT_TRUE(QTest::qWaitForWindowActive(Form1->Window(), 2000));
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, ExitIsTheFirstItemOfTheMenuBarFromTheKeyboard) {
    EXPECT_EQ(Run([] {
                  QTest::keyClick(GameWindow(), Qt::Key_F10);
                  QTest::keyClick(GameWindow(), Qt::Key_Return);
                  if (!Application->Terminated()) {
                      ADD_FAILURE() << "Return on Exit did not close the game";
                      Form1->Close();
                  }
              }),
              0);
    EXPECT_EQ(PictureBmp, nullptr) << "FormClose ran";
}

TEST_F(Commands, ChoosingSpeedOrKeysChangesNothingElse) {
    Check([] {
        const QImage area = Form1->IMG_area->Widget()->grab().toImage();
        for (TMenuItem* item :
             {Form1->Rapid1, Form1->KeyReverse, Form1->Smooth1, Form1->KeyNormal}) {
            item->Action()->trigger();
            EXPECT_EQ(Board, Dealt(FixedSeed()));
            EXPECT_EQ(Status(), "");
            EXPECT_EQ(Completed(), 0);
            EXPECT_EQ(Form1->IMG_area->Widget()->grab().toImage(), area) << item->Name();
        }
    });
}

// ---------------------------------------------------------------------------------
// The picture items

struct PictureCase {
    const char* name;
    void (*before)();  // the state the picture is chosen in
    int picture;
};
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

// A completion reached by play: the solved board, the whole picture and the message,
// with the board left playable.
void CompleteByPlay() {
    core::SetSolved(Board);
    Form1->ShowPicture();
    Form1->StatusBar->SetSimpleText("You did it!!");
}

class Picture : public Commands, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(Picture, RedrawsTheSameArrangementWithTheNewTiles) {
    Check([] {
        const PictureCase& c = GetParam();
        c.before();
        const Grid board = Board;
        const int completed = Completed();
        const std::string status = Status();
        // A stray pixel on both views shows whether they are drawn again.
        Form1->IMG_area->Picture()->ScanLine(0)[0] = 0xFF123456u;
        Form1->IMG_samp->Picture()->ScanLine(0)[0] = 0xFF123456u;
        Item("Image" + std::to_string(c.picture) + "1")->Action()->trigger();
        EXPECT_EQ(PlayStateProbe::PictureNo(*Form1), c.picture);
        EXPECT_EQ(Board, board) << "a picture choice never reshuffles";
        EXPECT_EQ(Completed(), completed);
        EXPECT_EQ(Status(), status);
        // The tiles, with the empty cell black: a locked board's whole picture is not
        // restored.
        ExpectTilesDrawn(Form1->IMG_area, Board, c.picture);
        ExpectTilesDrawn(Form1->IMG_samp, SampleBoard, c.picture);
        EXPECT_NE(Rgb(*Form1->IMG_area->Picture(), 0, 0), 0x123456u);
        EXPECT_NE(Rgb(*Form1->IMG_samp->Picture(), 0, 0), 0x123456u);
        // What is on the screen is the new drawing.
        const QImage shown = Form1->IMG_area->Widget()->grab().toImage();
        EXPECT_EQ(shown.pixel(100, 100) & 0xFFFFFFu, Rgb(*Form1->IMG_area->Picture(), 100, 100));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Chosen, Picture,
    ::testing::Values(
        PictureCase{"WhilePlaying", [] {}, 4}, PictureCase{"TheSameAgain", [] {}, 1},
        PictureCase{"AfterAnother", [] { Form1->Image51->Action()->trigger(); }, 2},
        // Locked by the solve button: play stays locked and "You did it!!" stays.
        PictureCase{"WhileLocked", [] { PressSolveFromTheKeyboard(); }, 3},
        PictureCase{"WhileLockedTheSameAgain", [] { PressSolveFromTheKeyboard(); }, 1},
        // After a completion by play the board shows its empty cell and stays playable.
        PictureCase{"AfterACompletionByPlay", &CompleteByPlay, 5},
        PictureCase{"AfterDontTouch", [] { DoubleClickSample(); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------
// The sample view's double-click

TEST_F(Commands, ADoubleClickOnTheSampleChangesOnlyTheStatusLine) {
    Check([] {
        Form1->Image21->Action()->trigger();
        OpenSettings();
        const std::set<std::string> marks = Marked();
        const QImage area = Form1->IMG_area->Widget()->grab().toImage();
        const QImage sample = Form1->IMG_samp->Widget()->grab().toImage();
        // A double-click is the left button's.
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mouseDClick(GameWindow(), button, {}, CentreOf(Form1->IMG_samp));
            EXPECT_EQ(Status(), "") << button;
        }
        for (int i = 0; i < 2; ++i) {
            DoubleClickSample();
            EXPECT_EQ(Status(), "Don't touch!!");
            EXPECT_EQ(Board, Dealt(FixedSeed()));
            EXPECT_EQ(SampleBoard, Solved());
            EXPECT_EQ(Completed(), 0);
            EXPECT_EQ(PlayStateProbe::PictureNo(*Form1), 2);
            EXPECT_EQ(PlayStateProbe::SmoothMode(*Form1), 1);
            EXPECT_EQ(PlayStateProbe::KeyMode(*Form1), 0);
            EXPECT_EQ(Marked(), marks);
            EXPECT_EQ(Form1->Memo1->Lines()->Count(), 1);
            EXPECT_EQ(Form1->IMG_area->Widget()->grab().toImage(), area);
            EXPECT_EQ(Form1->IMG_samp->Widget()->grab().toImage(), sample);
        }
        // On a locked board too: the lock and the whole picture stay.
        PressSolveFromTheKeyboard();
        DoubleClickSample();
        EXPECT_EQ(Status(), "Don't touch!!");
        EXPECT_EQ(Completed(), 1);
        EXPECT_TRUE(AreaShowsTheWholePicture(&Source(2)));
    });
}

// ---------------------------------------------------------------------------------
// A command chosen during a slide

// RESET, a picture or About chosen while a tile slides waits for the slide's 33 frames
// and runs after them.
TEST_F(Commands, ACommandChosenDuringASlideRunsAfterItsFrames) {
    struct Case {
        const char* name;
        std::function<void()> choose;  // queued as the window system queues input
        std::function<bool()> ran;
    };
    // A menu item chosen: its action triggered once the event loop turns.
    const auto choose = [](QAction* action) {
        QMetaObject::invokeMethod(
            action, [action] { action->trigger(); }, Qt::QueuedConnection);
    };
    const Case cases[] = {
        {"RESET",
         [] {
             QWidget* reset = Form1->SB_Reset->Widget();
             const QPointF at(reset->rect().center());
             for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                 QCoreApplication::postEvent(
                     reset, new QMouseEvent(
                                type, at, reset->mapToGlobal(at), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
             }
         },
         [] { return Board == Dealt(FixedSeed()); }},
        {"Simple Pattern!!", [&] { choose(Form1->Image51->Action()); },
         [] { return PlayStateProbe::PictureNo(*Form1) == 5; }},
        {"About", [&] { choose(Form1->About1->Action()); }, [] { return Form2->Visible(); }},
    };
    Check([&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Window()));
        for (const Case& c : cases) {
            Form1->Image11->Action()->trigger();
            Board = fixture::BlankAt({4, 4});
            PlayStateProbe::SetCompleted(*Form1, 0);
            Form1->DrawAll();
            ASSERT_FALSE(c.ran()) << c.name;
            int frames = 0;
            int seenAfter = -1;  // the frames shown before the command had run
            const auto look = [&] {
                if (seenAfter < 0 && c.ran()) {
                    seenAfter = frames;
                }
            };
            Form1->IMG_area->SetFrameHook([&](const TBitmap&) {
                look();
                if (++frames == 5) {
                    c.choose();
                    // Queued after the command: runs once it has, inside the About window's
                    // modal loop too, and closes that window.
                    QMetaObject::invokeMethod(
                        qApp,
                        [&] {
                            look();
                            if (Form2->Visible()) {
                                Form2->Close();
                            }
                        },
                        Qt::QueuedConnection);
                }
            });
            // Right slides 15 into the empty cell, smoothly.
            QTest::keyClick(GameWindow(), Qt::Key_Right);
            QCoreApplication::processEvents();
            Form1->IMG_area->SetFrameHook(nullptr);
            EXPECT_EQ(seenAfter, 33) << c.name;
            EXPECT_FALSE(Form2->Visible()) << c.name;
        }
    });
}

// ---------------------------------------------------------------------------------
// The About window

// The texts of the window's design, which the program replaces before it is shown.
const char* const DesignTexts[] = {"About...........", "AppTitle", "Lbl_ver", "Ed_URL"};

// Every text the About window shows: its title, its labels, its box and its button.
std::vector<std::string> AboutTexts() {
    std::vector<std::string> texts{Form2->Window()->windowTitle().toStdString()};
    for (QWidget* w : Form2->Window()->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts.push_back(label->text().toStdString());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            texts.push_back(edit->text().toStdString());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            texts.push_back(button->text().toStdString());
        }
    }
    return texts;
}

enum class AboutClose { Ok, OkFromTheKeyboard, CloseBox };

// Chooses "About...", runs `whileShown` once the window is on the screen, then closes
// it the given way; returns when the modal showing has ended.
void ShowAbout(const std::function<void()>& whileShown, AboutClose how) {
    QTimer::singleShot(0, [whileShown, how] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form2->Window()));
        whileShown();
        switch (how) {
            case AboutClose::Ok:
                QTest::mouseClick(
                    Form2->Window()->windowHandle(), Qt::LeftButton, {},
                    Form2->Btn_Close->Widget()->mapTo(Form2->Window(),
                                                      Form2->Btn_Close->Widget()->rect().center()));
                break;
            case AboutClose::OkFromTheKeyboard:
                Form2->Btn_Close->SetFocus();
                QTest::keyClick(Form2->Window()->windowHandle(), Qt::Key_Space);
                break;
            case AboutClose::CloseBox: {
                QCloseEvent close;
                QCoreApplication::sendEvent(Form2->Window()->windowHandle(), &close);
                break;
            }
        }
    });
    Form1->About1->Action()->trigger();
}

class About : public Commands, public ::testing::WithParamInterface<AboutClose> {};

TEST_P(About, ReturnsToTheGameUnchangedWithTheKeyboardBack) {
    Check([] {
        Form1->Image31->Action()->trigger();
        DoubleClickSample();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Window()));
        Form1->Memo1->SetFocus();
        const QImage area = Form1->IMG_area->Widget()->grab().toImage();
        const QImage sample = Form1->IMG_samp->Widget()->grab().toImage();
        for (int showing = 0; showing < 3; ++showing) {
            ShowAbout(
                [] {
                    EXPECT_TRUE(Form2->Visible());
                    EXPECT_TRUE(Form2->Window()->isModal());
                    EXPECT_TRUE(Form2->Btn_Close->Focused()) << "the first tab stop";
                    for (const std::string& text : AboutTexts()) {
                        for (const char* design : DesignTexts) {
                            EXPECT_NE(text, design);
                        }
                    }
                    // The game takes no input meanwhile: no RESET, no key, no double-click.
                    ClickReset();
                    DoubleClickSample();
                    QTest::keyClick(GameWindow(), Qt::Key_Up);
                    QTest::keyClick(GameWindow(), Qt::Key_Tab);
                    EXPECT_EQ(Board, Dealt(FixedSeed()));
                    EXPECT_EQ(Status(), "Don't touch!!");
                },
                GetParam());
            EXPECT_FALSE(Form2->Visible());
            EXPECT_FALSE(Application->Terminated());
            EXPECT_EQ(Board, Dealt(FixedSeed()));
            EXPECT_EQ(Status(), "Don't touch!!");
            EXPECT_EQ(Completed(), 0);
            EXPECT_EQ(PlayStateProbe::PictureNo(*Form1), 3);
            EXPECT_EQ(Form1->IMG_area->Widget()->grab().toImage(), area);
            EXPECT_EQ(Form1->IMG_samp->Widget()->grab().toImage(), sample);
            // The game window has the keyboard again, in the control that had it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(Form1->Window(), 2000)) << showing;
            EXPECT_TRUE(Form1->Memo1->Focused()) << showing;
            QTest::keyClick(GameWindow(), Qt::Key_Tab);
            EXPECT_TRUE(Form1->Button1->Focused()) << showing;
            QTest::keyClick(GameWindow(), Qt::Key_Tab);
        }
        // And from the solve button, the keyboard still solves at once.
        Form1->Button1->SetFocus();
        ShowAbout([] {}, GetParam());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Window(), 2000));
        QTest::keyClick(GameWindow(), Qt::Key_Space);
        EXPECT_EQ(Completed(), 1);
        EXPECT_EQ(Status(), "You did it!!");
    });
}

INSTANTIATE_TEST_SUITE_P(ClosedBy, About,
                         ::testing::Values(AboutClose::Ok, AboutClose::OkFromTheKeyboard,
                                           AboutClose::CloseBox),
                         [](const auto& info) {
                             switch (info.param) {
                                 case AboutClose::Ok:
                                     return "Ok";
                                 case AboutClose::OkFromTheKeyboard:
                                     return "OkFromTheKeyboard";
                                 case AboutClose::CloseBox:
                                     return "CloseBox";
                             }
                             return "";
                         });

TEST_F(Commands, TheAboutWindowIsCentredAtEachShowing) {
    Check([] {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (int showing = 0; showing < 2; ++showing) {
            QRect frame;
            ShowAbout(
                [&frame] {
                    frame = Form2->Window()->frameGeometry();
                    Form2->Window()->move(3, 3);  // the player drags it aside
                },
                AboutClose::Ok);
            EXPECT_NEAR(frame.center().x(), screen.center().x(), 1) << showing;
            EXPECT_NEAR(frame.center().y(), screen.center().y(), 1) << showing;
        }
    });
}

// Escape never closes the About window and Return in the address box never does; Return
// or Space on OK does, as its click.
TEST_F(Commands, OnlyReturnOrSpaceOnOkCloseTheAboutWindowFromTheKeyboard) {
    struct Case {
        const char* name;
        bool inTheAddressBox;  // else on OK
        Qt::Key key;
        bool closes;
    };
    const Case cases[] = {
        {"Escape on OK", false, Qt::Key_Escape, false},
        {"Escape in the address box", true, Qt::Key_Escape, false},
        {"Return in the address box", true, Qt::Key_Return, false},
        {"Return on OK", false, Qt::Key_Return, true},
        {"Space on OK", false, Qt::Key_Space, true},
    };
    Check([&] {
        for (const Case& c : cases) {
            bool closed = false;
            QTimer::singleShot(0, [&] {
                ASSERT_TRUE(QTest::qWaitForWindowActive(Form2->Window())) << c.name;
                TControl* focus = c.inTheAddressBox ? static_cast<TControl*>(Form2->Ed_URL)
                                                    : static_cast<TControl*>(Form2->Btn_Close);
                focus->SetFocus();
                ASSERT_TRUE(focus->Focused()) << c.name;
                QTest::keyClick(Form2->Window()->windowHandle(), c.key);
                QCoreApplication::processEvents();
                closed = !Form2->Visible();
                if (!closed) {
                    Form2->Close();
                }
            });
            Form1->About1->Action()->trigger();
            EXPECT_EQ(closed, c.closes) << c.name;
            EXPECT_FALSE(Form2->Visible()) << c.name;
            EXPECT_EQ(Form2->Ed_URL->Text(), "https://varrowin.example.org/") << c.name;
        }
    });
}

// The About window as it shows: its client area, where each part lies, the fonts of its
// texts, and the picture pixel for pixel, unscaled at its control's top-left corner.
TEST_F(Commands, TheAboutWindowsLayoutFontsAndPictureAsShown) {
    struct Part {
        const char* name;
        int left, top, width, height;
        int slack;  // a label sizes itself to its text in the face the system gives it
        int pixels;
        bool bold, italic;
    };
    const Part parts[] = {
        {"Image_about", 8, 40, 313, 113, 0, 0, false, false},
        {"LabelAbout", 8, 8, 89, 24, 2, 21, true, true},
        {"Lbl_ver", 168, 16, 47, 15, 2, 12, false, false},
        {"Label_HP", 8, 152, 62, 15, 1, 12, true, false},
        {"Btn_Close", 240, 8, 75, 25, 0, 12, false, false},
        {"Ed_URL", 8, 168, 289, 23, 0, 12, false, false},
    };
    Check([&] {
        ShowAbout(
            [&] {
                EXPECT_EQ(Form2->ClientWidth(), 326);
                EXPECT_EQ(Form2->ClientHeight(), 192);
                EXPECT_EQ(Form2->ClientWidget()->size(), QSize(326, 192));
                for (const Part& p : parts) {
                    auto* c = dynamic_cast<TControl*>(Form2->FindComponent(p.name));
                    ASSERT_NE(c, nullptr) << p.name;
                    const QRect at = c->Widget()->geometry();
                    EXPECT_EQ(at.topLeft(), QPoint(p.left, p.top)) << p.name;
                    EXPECT_NEAR(at.width(), p.width, p.slack) << p.name;
                    EXPECT_NEAR(at.height(), p.height, p.slack) << p.name;
                    EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), at) << p.name;
                    if (p.pixels == 0) {
                        continue;
                    }
                    const QFont font = c->Widget()->font();
                    EXPECT_EQ(font.pixelSize(), p.pixels) << p.name;
                    EXPECT_EQ(font.bold(), p.bold) << p.name;
                    EXPECT_EQ(font.italic(), p.italic) << p.name;
                    // Arial, or the face with Arial's metrics that the font set-up installs.
                    const QString family = QFontInfo(font).family();
                    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans")
                        << p.name << ": " << family.toStdString();
                }
                const QImage picture = QImage(VARROWIN_RESOURCE_DIR "/about.bmp")
                                           .convertToFormat(QImage::Format_RGB32);
                ASSERT_EQ(picture.size(), QSize(310, 104));
                const QImage shown = Form2->Image_about->Widget()->grab().toImage().convertToFormat(
                    QImage::Format_RGB32);
                ASSERT_EQ(shown.size(), QSize(313, 113));
                EXPECT_EQ(shown.copy(0, 0, 310, 104), picture);
            },
            AboutClose::Ok);
    });
}

TEST_F(Commands, TheAddressBoxCanBeSelectedCopiedAndTypedIntoAndKeepsWhatWasTyped) {
    Check([] {
        auto* edit = static_cast<QLineEdit*>(Form2->Ed_URL->Widget());
        ShowAbout(
            [edit] {
                // Tab from OK reaches the box.
                QTest::keyClick(Form2->Window()->windowHandle(), Qt::Key_Tab);
                ASSERT_TRUE(Form2->Ed_URL->Focused());
                QTest::keyClick(Form2->Window()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                EXPECT_EQ(edit->selectedText(), "https://varrowin.example.org/");
                QTest::keyClick(Form2->Window()->windowHandle(), Qt::Key_C, Qt::ControlModifier);
                EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://varrowin.example.org/");
                QTest::keyClick(Form2->Window()->windowHandle(), Qt::Key_End);
                for (char c : std::string("tesu")) {
                    QTest::keyClick(Form2->Window()->windowHandle(), c);
                }
            },
            AboutClose::Ok);
        EXPECT_EQ(Form2->Ed_URL->Text(), "https://varrowin.example.org/tesu");
        ShowAbout([] { EXPECT_EQ(Form2->Ed_URL->Text(), "https://varrowin.example.org/tesu"); },
                  AboutClose::CloseBox);
        EXPECT_EQ(Form2->Ed_URL->Text(), "https://varrowin.example.org/tesu");
        EXPECT_EQ(Form1->Memo1->Lines()->Count(), 1) << "the typing reached the game's log";
    });
}

}  // namespace
