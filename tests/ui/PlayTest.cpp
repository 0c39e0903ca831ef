// Play through the game window: presses on the play area and keys, with their log
// lines, slides, completion and status text; input made during a slide, which waits and
// is handled after it in order; and a close that comes during a slide.
#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWindow>
#include <algorithm>

#include "tests/support/Boards.h"
#include "tests/support/ProgramTest.h"

namespace {

using fixture::BlankAt;
using Lines = std::vector<std::string>;

// A press on the play area, at its position in the area, the window and the screen.
QMouseEvent* Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* area = Form1->IMG_area->Widget();
    const QPoint at(x, y);
    return new QMouseEvent(QEvent::MouseButtonPress, QPointF(at),
                           QPointF(area->mapTo(area->window(), at)), QPointF(area->mapToGlobal(at)),
                           button, button, Qt::NoModifier);
}

QKeyEvent* Key(int key, bool autoRepeat = false, const QString& text = QString()) {
    return new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
}

// Where keys go: the control with the focus, else the window.
QWidget* KeyTarget() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : Form1->Window();
}

class Play : public ProgramTest {
  protected:
    // Starts the program with `board` on the play area, playable, then runs `play` and
    // closes the window.
    void PlayOn(const core::Grid& board, const std::function<void()>& play) {
        EXPECT_EQ(Run([&] {
                      // Keys go to the active window; on X11 it becomes active a moment
                      // after it is shown.
                      EXPECT_TRUE(QTest::qWaitForWindowActive(Form1->Window()));
                      Board = board;
                      PlayStateProbe::SetCompleted(*Form1, 0);
                      Form1->DrawAll();
                      play();
                      Form1->Close();
                  }),
                  0);
    }

    // Handles an event at once, as the message loop would.
    static void Send(QWidget* target, QEvent* event) {
        QApplication::sendEvent(target, event);
        delete event;
    }
    static void PressAt(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        Send(Form1->IMG_area->Widget(), Press(x, y, button));
    }
    static void KeyPress(int key) { Send(KeyTarget(), Key(key)); }

    // The log lines added since `from`.
    static Lines LinesFrom(int from) {
        Lines lines;
        TStrings* memo = Form1->Memo1->Lines();
        for (int i = from; i < memo->Count(); ++i) {
            lines.push_back(memo->Strings(i));
        }
        return lines;
    }
    static int LineCount() { return Form1->Memo1->Lines()->Count(); }
};

TEST_F(Play, TheLastMoveCompletesThePictureAndTheBoardStaysPlayable) {
    PlayOn(BlankAt({3, 4}), [] {
        int from = LineCount();
        PressAt(100, 100);
        EXPECT_EQ(LinesFrom(from), (Lines{"X:4Y:4", "左へ", "結果1", "○完成！！"}));
        EXPECT_EQ(Board[3][4], 15);
        EXPECT_TRUE(AreaShowsTheWholePicture());
        EXPECT_EQ(Form1->StatusBar->SimpleText(), "You did it!!");
        EXPECT_EQ(PlayStateProbe::Completed(*Form1), 0);

        // Not locked: the next press slides 15 back; the status text stays.
        from = LineCount();
        PressAt(70, 100, Qt::RightButton);
        EXPECT_EQ(LinesFrom(from), (Lines{"X:3Y:4", "右へ", "結果0"}));
        EXPECT_EQ(Board[4][4], 15);
        EXPECT_EQ(Board[3][4], core::BlankTile);
        EXPECT_EQ(Form1->StatusBar->SimpleText(), "You did it!!");
    });
}

TEST_F(Play, PressesThatMoveNothing) {
    PlayOn(BlankAt({2, 2}), [] {
        const core::Grid before = Board;
        struct Case {
            int x, y;
            Lines lines;
        };
        const Case cases[] = {
            {40, 40, {"X:2Y:2"}},            // the empty cell
            {8, 8, {"X:1Y:1", "結果0"}},     // diagonal
            {100, 40, {"X:4Y:2", "結果0"}},  // two cells away
        };
        for (const Case& c : cases) {
            const int from = LineCount();
            PressAt(c.x, c.y);
            EXPECT_EQ(LinesFrom(from), c.lines) << c.x << "," << c.y;
        }
        EXPECT_EQ(Board, before);
        PlayStateProbe::SetCompleted(*Form1, 1);
        const int from = LineCount();
        PressAt(70, 40);
        KeyPress(Qt::Key_Left);
        EXPECT_EQ(LinesFrom(from), (Lines{"X:3Y:2", "2:2"})) << "locked";
        EXPECT_EQ(Board, before);
    });
}

TEST_F(Play, ArrowKeysInBothMappingsAndOtherKeysGoOnToTheFocusedLog) {
    PlayOn(BlankAt({4, 4}), [] {
        int from = LineCount();
        KeyPress(Qt::Key_Left);  // Normal: no tile right of the corner
        KeyPress(Qt::Key_Right);
        EXPECT_EQ(LinesFrom(from), (Lines{"4:4", "左（キー押）", "結果1", "○完成！！", "4:4",
                                          "右（キー押）", "結果0"}));
        EXPECT_EQ(Board[3][4], core::BlankTile);

        PlayStateProbe::SetKeyMode(*Form1, 1);
        from = LineCount();
        KeyPress(Qt::Key_Right);  // Reverse: the empty cell goes right, 15 comes left
        EXPECT_EQ(LinesFrom(from), (Lines{"3:4", "右（キー押）", "結果1", "○完成！！"}));
        EXPECT_EQ(Board[4][4], core::BlankTile);

        ASSERT_TRUE(Form1->Memo1->Focused());
        from = LineCount();
        Send(KeyTarget(), Key(Qt::Key_Q, false, "q"));
        EXPECT_EQ(LinesFrom(from), (Lines{"4:4", "キー押", "結果1", "○完成！！"}));
        // The arrows moved the log's caret, and the letter went in where it stood.
        std::string text;
        for (int i = 0; i < LineCount(); ++i) {
            text += Form1->Memo1->Lines()->Strings(i) + "\n";
        }
        EXPECT_EQ(std::count(text.begin(), text.end(), 'q'), 1) << "the key reached the log";
    });
}

// Every key press reaches the play input through the window, whatever the key: as an
// arrow on the keypad with NumLock off, else as a key that is no arrow.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    Lines lines;  // with the empty cell at 2,2
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

const Lines NoArrow{"2:2", "キー押", "結果0"};

class Keys : public Play, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, ReachThePlayInputThroughTheWindow) {
    PlayOn(BlankAt({2, 2}), [] {
        const KeyCase& c = GetParam();
        Form1->Memo1->SetFocus();
        // What the key types goes into the log's first line, not the lines compared (the
        // lines logged so far are in the editor once counted).
        const int from = LineCount();
        static_cast<QPlainTextEdit*>(Form1->Memo1->Widget())->moveCursor(QTextCursor::Start);
        QTest::sendKeyEvent(QTest::Click, Form1->Window()->windowHandle(),
                            static_cast<Qt::Key>(c.key), QString::fromUtf8(c.text), c.modifiers);
        EXPECT_EQ(LinesFrom(from), c.lines);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Keys,
    ::testing::Values(KeyCase{"Letter", Qt::Key_Q, {}, "q", NoArrow},
                      KeyCase{"AUmlaut", Qt::Key_Adiaeresis, {}, "ä", NoArrow},
                      KeyCase{"EAcute", Qt::Key_Eacute, {}, "é", NoArrow},
                      KeyCase{"SharpS", Qt::Key_ssharp, {}, "ß", NoArrow},
                      KeyCase{"Keypad5NumLockOn", Qt::Key_5, Qt::KeypadModifier, "5", NoArrow},
                      KeyCase{"Keypad5NumLockOff", Qt::Key_Clear, Qt::KeypadModifier, "", NoArrow},
                      KeyCase{"Keypad4NumLockOn", Qt::Key_4, Qt::KeypadModifier, "4", NoArrow},
                      KeyCase{"Keypad4NumLockOff",
                              Qt::Key_Left,
                              Qt::KeypadModifier,
                              "",
                              {"2:2", "左（キー押）", "結果0"}},
                      KeyCase{"DeadKey", Qt::Key_Dead_Acute, {}, "", NoArrow},
                      KeyCase{"AltGr", Qt::Key_AltGr, {}, "", NoArrow},
                      KeyCase{"MediaPlay", Qt::Key_MediaPlay, {}, "", NoArrow},
                      KeyCase{"VolumeUp", Qt::Key_VolumeUp, {}, "", NoArrow},
                      KeyCase{"Unknown", Qt::Key_unknown, {}, "", NoArrow}),
    [](const auto& info) { return std::string(info.param.name); });

// Any key on a completed board that is not locked brings back the completion.
TEST_F(Play, AKeyWithoutACodeOfItsOwnRunsTheCompletion) {
    PlayOn(BlankAt({4, 4}), [] {
        Form1->StatusBar->SetSimpleText("Don't touch!!");
        const int from = LineCount();
        static_cast<QPlainTextEdit*>(Form1->Memo1->Widget())->moveCursor(QTextCursor::Start);
        QTest::sendKeyEvent(QTest::Click, Form1->Window()->windowHandle(), Qt::Key_Adiaeresis, "ä",
                            {});
        EXPECT_EQ(LinesFrom(from), (Lines{"4:4", "キー押", "結果1", "○完成！！"}));
        EXPECT_EQ(Form1->StatusBar->SimpleText(), "You did it!!");
    });
}

// A press anywhere inside a cell's 32×32 pixels is that cell, at any scale: at 2 each
// pixel is four device pixels, the first and the last of them included.
TEST_F(Play, APressInsideACellIsThatCellUpToItsLastDevicePixel) {
    PlayOn(BlankAt({2, 2}), [] {
        PlayStateProbe::SetCompleted(*Form1, 1);  // locked: a press adds its line only
        QWindow* window = Form1->Window()->windowHandle();
        const qreal scale = window->devicePixelRatio();
        const QPoint area = Form1->IMG_area->Widget()->mapTo(Form1->Window(), QPoint(0, 0));
        const auto device = [&](int logical) { return static_cast<int>(logical * scale); };
        for (int row = 1; row <= 4; ++row) {
            for (int column = 1; column <= 4; ++column) {
                const int left = device(area.x() + (column - 1) * 32);
                const int top = device(area.y() + (row - 1) * 32);
                const int last = device(32) - 1;
                for (QPoint at : {QPoint(left, top), QPoint(left + last, top + last),
                                  QPoint(left, top + last), QPoint(left + last, top)}) {
                    const int from = LineCount();
                    // The window system's press, in device pixels of the window.
                    for (QEvent::Type type :
                         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                        const bool press = type == QEvent::MouseButtonPress;
                        QWindowSystemInterface::handleMouseEvent<
                            QWindowSystemInterface::SynchronousDelivery>(
                            window, QPointF(at),
                            QPointF(window->mapToGlobal(QPoint(0, 0))) * scale + QPointF(at),
                            press ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(),
                            Qt::LeftButton, type);
                    }
                    EXPECT_EQ(LinesFrom(from),
                              Lines{"X:" + std::to_string(column) + "Y:" + std::to_string(row)})
                        << "device pixel " << at.x() << "," << at.y() << " at scale " << scale;
                }
            }
        }
    });
}

// A press or an arrow key made with Shift, Ctrl or Alt held moves the tile as a plain one
// does, through the window as the window system delivers it (the modifier keys pressed
// first, and released last).
TEST_F(Play, PressesAndKeysWithAModifierHeldMoveLikePlainOnes) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers held;
        bool key;  // else a press on the tile
    };
    const Case cases[] = {
        {"press with Shift", Qt::ShiftModifier, false},
        {"press with Ctrl", Qt::ControlModifier, false},
        {"press with Alt", Qt::AltModifier, false},
        {"press with all three", Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, false},
        {"Right with Shift", Qt::ShiftModifier, true},
        {"Right with Ctrl", Qt::ControlModifier, true},
        {"Right with Alt", Qt::AltModifier, true},
        {"Right with all three", Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, true},
    };
    PlayOn(BlankAt({4, 4}), [&] {
        QWindow* window = Form1->Window()->windowHandle();
        for (const Case& c : cases) {
            Board = BlankAt({4, 4});
            Form1->DrawAll();
            if (c.key) {
                QTest::keyClick(window, Qt::Key_Right, c.held);
            } else {
                // The middle of cell (3, 4), where 15 lies beside the empty cell.
                QWidget* area = Form1->IMG_area->Widget();
                QTest::mouseClick(window, Qt::LeftButton, c.held,
                                  area->mapTo(area->window(), QPoint(80, 112)));
            }
            EXPECT_EQ(Board, BlankAt({3, 4})) << c.name << ": 15 did not slide right";
            EXPECT_FALSE(Form1->Menu()->MenuBar()->hasFocus()) << c.name << ": in menu mode";
        }
    });
}

TEST_F(Play, InputDuringASlideWaitsAndIsHandledAfterItInOrder) {
    PlayOn(BlankAt({4, 4}), [] {
        // While 15 slides right, the player presses it again, then holds Right, whose
        // auto-repeats come three times.
        int frames = 0;
        int linesDuring = -1;
        bool stillDuring = true;
        Form1->IMG_area->SetFrameHook([&](const TBitmap&) {
            ++frames;
            if (frames == 5) {
                linesDuring = LineCount();
                QCoreApplication::postEvent(Form1->IMG_area->Widget(), Press(100, 100));
                QCoreApplication::postEvent(KeyTarget(), Key(Qt::Key_Right));
                for (int i = 0; i < 4; ++i) {
                    QCoreApplication::postEvent(KeyTarget(), Key(Qt::Key_Right, true));
                }
            } else if (frames > 5 && frames <= 33) {
                stillDuring = stillDuring && LineCount() == linesDuring;
            }
        });
        const int from = LineCount();
        PressAt(70, 100);
        EXPECT_TRUE(stillDuring) << "a handler ran during the slide";
        EXPECT_EQ(frames, 33);
        EXPECT_EQ(Board[4][4], 15);
        QCoreApplication::processEvents();
        Form1->IMG_area->SetFrameHook(nullptr);
        EXPECT_EQ(LinesFrom(from),
                  (Lines{
                      "X:3Y:4", "右へ",         "結果0",               // the first press
                      "X:4Y:4", "左へ",         "結果1", "○完成！！",  // the second
                      "4:4",    "右（キー押）", "結果0",               // Right: 15
                      "3:4",    "右（キー押）", "結果0",               // repeat: 14
                      "2:4",    "右（キー押）", "結果0",               // repeat: 13
                      "1:4",    "右（キー押）", "結果0",               // the border
                      "1:4",    "右（キー押）", "結果0",               // and again
                  }));
        EXPECT_EQ(frames, 33 * 5);
        core::Grid expected = BlankAt({1, 4});
        EXPECT_EQ(Board, expected);
    });
}

TEST_F(Play, TheGridRecordsAMoveOnlyAfterItsLastFrame) {
    PlayOn(BlankAt({4, 4}), [] {
        // 15 slides right smoothly, then back left rapidly.
        struct Case {
            bool smooth;
            std::function<void()> slide;
            core::Grid before, after;
            int frames;
        };
        const Case cases[] = {
            {true, [] { Form1->SlideRight(3, 4); }, BlankAt({4, 4}), BlankAt({3, 4}), 33},
            {false, [] { Form1->SlideLeft(4, 4); }, BlankAt({3, 4}), BlankAt({4, 4}), 1},
        };
        for (const Case& c : cases) {
            if (c.smooth) {
                Form1->MM_S_Smooth(nullptr);
            } else {
                Form1->MM_S_Rapid(nullptr);
            }
            std::vector<core::Grid> during;
            Form1->IMG_area->SetFrameHook([&](const TBitmap&) { during.push_back(Board); });
            c.slide();
            Form1->IMG_area->SetFrameHook(nullptr);
            EXPECT_EQ(static_cast<int>(during.size()), c.frames) << "smooth " << c.smooth;
            for (const core::Grid& board : during) {
                EXPECT_EQ(board, c.before) << "smooth " << c.smooth;
            }
            EXPECT_EQ(Board, c.after) << "smooth " << c.smooth;
        }
    });
}

TEST_F(Play, AWindowClosedDuringASlideEndsTheProgramAndNothingRunsAfter) {
    int linesAtClose = -1;
    int result = Run([&] {
        Board = BlankAt({4, 4});
        PlayStateProbe::SetCompleted(*Form1, 0);
        Form1->DrawAll();
        int frames = 0;
        Form1->IMG_area->SetFrameHook([&](const TBitmap&) {
            if (++frames == 3) {
                QCoreApplication::postEvent(Form1->Window(), new QCloseEvent);
                QCoreApplication::postEvent(Form1->IMG_area->Widget(), Press(100, 100));
                QCoreApplication::postEvent(KeyTarget(), Key(Qt::Key_Left));
            }
        });
        PressAt(70, 100);
        linesAtClose = LineCount();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(PictureBmp, nullptr) << "FormClose ran";
    EXPECT_EQ(BackBmp, nullptr);
    EXPECT_EQ(TileBmp[1], nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(LineCount(), linesAtClose);
}

}  // namespace
