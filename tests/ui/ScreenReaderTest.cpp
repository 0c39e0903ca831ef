// What a screen reader finds in the game window, read through Qt's accessibility
// interfaces: the play area and the sample view as lists of named cells that follow the
// grid, the press action of a cell, the sentences announced for moves and commands, the
// log kept quiet, and nothing made at all while no screen reader asks.
#include <QAccessible>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "core/Spoken.h"
#include "platform/kit/Accessible.h"
#include "tests/support/Boards.h"
#include "tests/support/ProgramTest.h"

namespace {

using fixture::BlankAt;
using Lines = std::vector<std::string>;

// What reaches the bridge to the accessibility bus, as (event, object, text) records:
// the name of the announcer for a show, the object's class otherwise.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    std::string text;
};
std::vector<Heard> heard;
void Record(QAccessibleEvent* event) {
    std::string text;
    if (event->type() == QAccessible::ObjectShow || event->type() == QAccessible::NameChanged) {
        if (QAccessibleInterface* iface = event->accessibleInterface()) {
            text = iface->text(QAccessible::Name).toStdString();
        }
    }
    heard.push_back({event->type(), event->object(), text});
}
// In place before the program starts, so that the program's own handler comes in front
// of it, as it comes in front of the bridge.
const QAccessible::UpdateHandler bridgeBefore = QAccessible::installUpdateHandler(Record);

// The sentences announced since the records were last cleared.
Lines Announced() {
    Lines lines;
    for (const Heard& h : heard) {
        if (h.type == QAccessible::ObjectShow && h.object != nullptr &&
            QAccessible::queryAccessibleInterface(h.object)->role() == QAccessible::Notification) {
            lines.push_back(h.text);
        }
    }
    return lines;
}

QAccessibleInterface* ListOf(TImage* image) {
    return QAccessible::queryAccessibleInterface(image->Widget());
}

Lines CellNames(QAccessibleInterface* list) {
    Lines names;
    for (int i = 0; i < list->childCount(); ++i) {
        names.push_back(list->child(i)->text(QAccessible::Name).toStdString());
    }
    return names;
}

Lines NamesOf(const core::Grid& grid) {
    Lines names;
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            names.push_back(core::CellName(grid, {column, row}));
        }
    }
    return names;
}

void KeyPress(int key) {
    QWidget* focus = QApplication::focusWidget();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(focus != nullptr ? focus : Form1->Window(), &event);
}

class ScreenReaderOff : public ProgramTest {
  protected:
    // Starts the program with `board` on the play area, playable, and runs `check`
    // while it is on the screen.
    void With(const core::Grid& board, const std::function<void()>& check) {
        EXPECT_EQ(Run([&] {
                      Board = board;
                      PlayStateProbe::SetCompleted(*Form1, 0);
                      Form1->DrawAll();
                      heard.clear();
                      check();
                      Form1->Close();
                  }),
                  0);
    }
};

// A screen reader is there from the first test on that uses this fixture; what reaches the
// bus is recorded.
class ScreenReader : public ScreenReaderOff {
  protected:
    void SetUp() override {
        ScreenReaderOff::SetUp();
        static const bool listening = [] {
            // What the bridge does when a screen reader starts.
            QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
            return true;
        }();
        ASSERT_TRUE(listening && QAccessible::isActive() && bridgeBefore == nullptr);
    }
};

// First in the binary: the program starts and plays before any screen reader is there.
// (Qt itself makes an interface for each widget that tells of a change, listened to or
// not; the boards' interfaces take the place of those.)
TEST_F(ScreenReaderOff, NoCellOrAnnouncerIsMade) {
    ASSERT_FALSE(QAccessible::isActive());
    With(BlankAt({4, 4}), [] {
        KeyPress(Qt::Key_Right);
        Form1->SB_ResetClick(nullptr);
        Form1->IMG_area->Widget()->update();
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(AccessibilityObjectsMade(), 0);
}

TEST_F(ScreenReader, BoardsAreListsOfCellsNamedFromTheGrid) {
    With(BlankAt({2, 3}), [] {
        QAccessibleInterface* area = ListOf(Form1->IMG_area);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->role(), QAccessible::List);
        EXPECT_EQ(area->text(QAccessible::Name), "Puzzle");
        ASSERT_EQ(area->childCount(), 16);
        EXPECT_EQ(CellNames(area), NamesOf(Board));
        EXPECT_EQ(area->child(6)->text(QAccessible::Name), "Tile 7, row 2, column 3");
        EXPECT_EQ(area->child(9)->text(QAccessible::Name), "Empty cell, row 3, column 2");

        // Bounds: 32×32 in reading order from the play area's corner, on the screen.
        const QPoint corner = Form1->IMG_area->Widget()->mapToGlobal(QPoint(0, 0));
        for (int i : {0, 3, 6, 15}) {
            EXPECT_EQ(area->child(i)->rect(),
                      QRect(corner + QPoint(i % 4 * 32, i / 4 * 32), QSize(32, 32)))
                << i;
            EXPECT_EQ(area->child(i)->role(), QAccessible::ListItem);
            EXPECT_EQ(area->child(i)->parent(), area);
            EXPECT_EQ(area->indexOfChild(area->child(i)), i);
        }
        EXPECT_EQ(area->childAt(corner.x() + 40, corner.y() + 70), area->child(9));

        QAccessibleInterface* sample = ListOf(Form1->IMG_samp);
        EXPECT_EQ(sample->text(QAccessible::Name), "Sample");
        EXPECT_EQ(CellNames(sample), NamesOf(SampleBoard));
        EXPECT_EQ(sample->child(0)->actionInterface(), nullptr) << "the sample is not pressed";
    });
}

// An interface that Qt made for an image before it was given its grid (a screen reader
// that asked early; Qt 6.11 makes one itself when the image joins its form) gives way to
// the list of cells.
TEST_F(ScreenReader, AnImageAskedForBeforeItsGridBecomesTheList) {
    With(BlankAt({4, 4}), [] {
        TImage image;
        image.SetParent(Form1);
        QAccessibleInterface* plain = ListOf(&image);
        ASSERT_NE(plain, nullptr);
        EXPECT_NE(plain->role(), QAccessible::List);
        ExposeCells(
            &image,
            TCellGrid{2, 1, 8, 8, [] { return std::string("Pair"); },
                      [](int column, int) { return "Cell " + std::to_string(column); }, nullptr});
        QAccessibleInterface* list = ListOf(&image);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::List);
        EXPECT_EQ(list->text(QAccessible::Name), "Pair");
        EXPECT_EQ(CellNames(list), (Lines{"Cell 1", "Cell 2"}));
    });
}

TEST_F(ScreenReader, NamesFollowSlidesSolvingAndPictures) {
    With(BlankAt({3, 4}), [] {
        QAccessibleInterface* area = ListOf(Form1->IMG_area);
        KeyPress(Qt::Key_Left);  // 15 comes left: the picture is whole
        EXPECT_EQ(area->text(QAccessible::Name), "Puzzle, solved");
        EXPECT_EQ(CellNames(area), NamesOf(Board));
        // Screen readers were told of the two cells and of the list's name.
        Lines told;
        for (const Heard& h : heard) {
            if (h.type == QAccessible::NameChanged && h.object == nullptr) {
                told.push_back(h.text);
            }
        }
        EXPECT_EQ(told, (Lines{"Tile 15, row 4, column 3", "Empty cell, row 4, column 4"}));

        KeyPress(Qt::Key_Right);  // and back
        EXPECT_EQ(area->text(QAccessible::Name), "Puzzle");
        EXPECT_EQ(area->child(14)->text(QAccessible::Name), "Empty cell, row 4, column 3");

        Form1->Image31Click(nullptr);  // the same tiles of another picture
        EXPECT_EQ(CellNames(area), NamesOf(Board));
        EXPECT_EQ(area->child(15)->text(QAccessible::Name), "Tile 15, row 4, column 4");

        Form1->Button1Click(nullptr);
        EXPECT_EQ(area->text(QAccessible::Name), "Puzzle, solved");
        EXPECT_EQ(area->child(15)->text(QAccessible::Name), "Empty cell, row 4, column 4");
    });
}

TEST_F(ScreenReader, ACellsPressIsTheMousePressAtItsCentre) {
    With(BlankAt({2, 2}), [] {
        QAccessibleInterface* area = ListOf(Form1->IMG_area);
        TStrings* log = Form1->Memo1->Lines();
        struct Case {
            int cell;
            Lines lines;
            const char* announced;
        } const cases[] = {
            {2, {"X:3Y:1", "結果0"}, nullptr},  // diagonal
            {1, {"X:2Y:1", "下へ", "結果0"}, "Tile 2 moved down, now row 2, column 2"},
            {1, {"X:2Y:1"}, nullptr},  // now empty
        };
        for (const Case& c : cases) {
            QAccessibleActionInterface* action = area->child(c.cell)->actionInterface();
            ASSERT_NE(action, nullptr);
            ASSERT_EQ(action->actionNames(),
                      QStringList{QAccessibleActionInterface::pressAction()});
            const int from = log->Count();
            heard.clear();
            action->doAction(QAccessibleActionInterface::pressAction());
            Lines lines;
            for (int i = from; i < log->Count(); ++i) {
                lines.push_back(log->Strings(i));
            }
            EXPECT_EQ(lines, c.lines) << "cell " << c.cell;
            EXPECT_EQ(Announced(), c.announced ? Lines{c.announced} : Lines{}) << "cell " << c.cell;
        }
        EXPECT_EQ(area->child(1)->text(QAccessible::Name), "Empty cell, row 1, column 2");
    });
}

TEST_F(ScreenReader, ACellsPressDoesNothingWhileTheAboutWindowIsOpen) {
    With(BlankAt({2, 2}), [] {
        const core::Grid before = Board;
        const int lines = Form1->Memo1->Lines()->Count();
        QTimer::singleShot(0, [] {
            ListOf(Form1->IMG_area)
                ->child(1)
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
            Form2->Close();
        });
        Form1->About1Click(nullptr);
        EXPECT_EQ(Form1->Memo1->Lines()->Count(), lines);
        EXPECT_EQ(Board, before);
    });
}

TEST_F(ScreenReader, MovesAndCommandsAreAnnouncedAsOneSentenceEach) {
    With(BlankAt({3, 4}), [] {
        struct Case {
            const char* what;
            std::function<void()> act;
            Lines announced;
        } const cases[] = {
            {"an arrow at the border", [] { KeyPress(Qt::Key_Up); }, {"No tile can move that way"}},
            {"a letter", [] { KeyPress(Qt::Key_Q); }, {}},
            {"an arrow that moves a tile",
             [] { KeyPress(Qt::Key_Down); },
             {"Tile 11 moved down, now row 4, column 3"}},
            {"back up", [] { KeyPress(Qt::Key_Up); }, {"Tile 11 moved up, now row 3, column 3"}},
            {"the last move",
             [] { KeyPress(Qt::Key_Left); },
             {"Tile 15 moved left, now row 4, column 3. You did it!!"}},
            {"RESET", [] { Form1->SB_ResetClick(nullptr); }, {"New puzzle"}},
            {"the solve button", [] { Form1->Button1Click(nullptr); }, {"You did it!!"}},
            {"an arrow on the locked board",
             [] { KeyPress(Qt::Key_Left); },
             {"No tile can move that way"}},
            {"a picture", [] { Form1->Image21Click(nullptr); }, {}},
        };
        // Each sentence is the announcer's name as screen readers were last told it: one
        // that keeps the names it has read must not say an earlier sentence again.
        std::string toldName;
        for (const Case& c : cases) {
            heard.clear();
            c.act();
            EXPECT_EQ(Announced(), c.announced) << c.what;
            for (const Heard& h : heard) {
                const bool announcer = h.object != nullptr &&
                                       QAccessible::queryAccessibleInterface(h.object)->role() ==
                                           QAccessible::Notification;
                if (announcer && h.type == QAccessible::NameChanged) {
                    toldName = h.text;
                } else if (announcer && h.type == QAccessible::ObjectShow) {
                    EXPECT_EQ(toldName, h.text) << c.what;
                }
            }
        }
    });
}

TEST_F(ScreenReader, TheLogsTextIsNotHeardButOtherControlsAre) {
    With(BlankAt({4, 4}), [] {
        ASSERT_TRUE(Form1->Memo1->Focused());
        KeyPress(Qt::Key_Right);
        Form1->Memo1->Lines()->Add("a line");
        Form1->Img_sample_DC(nullptr);  // the status line's label changes its text
        QWidget* log = Form1->Memo1->Widget();
        const bool logText = std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            auto* w = qobject_cast<QWidget*>(h.object);
            return w != nullptr && (w == log || log->isAncestorOf(w)) &&
                   h.type != QAccessible::NameChanged;
        });
        EXPECT_FALSE(logText);
        const bool status = std::any_of(heard.begin(), heard.end(), [](const Heard& h) {
            return h.type == QAccessible::NameChanged && h.text == "Don't touch!!";
        });
        EXPECT_TRUE(status) << "the status line's new text";
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(log);
        EXPECT_EQ(iface->text(QAccessible::Name), "Log");
        EXPECT_NE(iface->textInterface(), nullptr) << "the text is still there on request";
    });
}

// The status line is a label named by its text, and that text is there as text too, for
// screen readers that read a status bar's labels only so.
TEST_F(ScreenReader, TheStatusLineIsReadAsText) {
    With(BlankAt({4, 4}), [] {
        Form1->Img_sample_DC(nullptr);
        QAccessibleInterface* bar =
            QAccessible::queryAccessibleInterface(Form1->StatusBar->Widget());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->role(), QAccessible::StatusBar);
        QAccessibleInterface* label = nullptr;
        for (int i = 0; i < bar->childCount(); ++i) {
            if (bar->child(i)->role() == QAccessible::StaticText) {
                label = bar->child(i);
            }
        }
        ASSERT_NE(label, nullptr) << "no label in the status bar";
        EXPECT_EQ(label->text(QAccessible::Name), "Don't touch!!");
        QAccessibleTextInterface* text = label->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), 13);
        EXPECT_EQ(text->text(0, text->characterCount()), "Don't touch!!");
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(6, QAccessible::WordBoundary, &start, &end), "touch");
    });
}

// Every control a screen reader can reach has a name: the game window's from their
// texts, the log's, the About window's picture and address given their own.
TEST_F(ScreenReader, EveryControlHasAName) {
    With(BlankAt({4, 4}), [] {
        auto nameOf = [](TControl* c) {
            return QAccessible::queryAccessibleInterface(c->Widget())
                ->text(QAccessible::Name)
                .toStdString();
        };
        EXPECT_EQ(nameOf(Form1->SB_Reset), "RESET");
        EXPECT_EQ(nameOf(Form1->Memo1), "Log");
        EXPECT_EQ(nameOf(Form1->Label_Sample), "Sample");
        EXPECT_EQ(nameOf(Form2->Btn_Close), "OK");
        EXPECT_EQ(nameOf(Form2->Image_about), "Varrowin, a sliding picture puzzle");
        EXPECT_EQ(nameOf(Form2->Ed_URL), "HomePage");
    });
}

}  // namespace
