// The game window after start-up: its size, layout, texts, fonts, focus and frame; the
// About window created hidden; the texts of each window's first frame; every way of
// closing; a start-up on a solved deal; a start-up that fails.
#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <map>

#include "graphics/Tiles.h"
#include "tests/support/ProgramTest.h"

namespace {

struct Geometry {
    const char* name;
    int left, top, width, height;
};

TControl* ControlNamed(const std::string& name) {
    return dynamic_cast<TControl*>(Form1->FindComponent(name));
}

class Startup : public ProgramTest {
  protected:
    // Starts the program, runs `check` on the running window, then closes it.
    void Check(const std::function<void()>& check) {
        EXPECT_EQ(Run([&] {
                      check();
                      Form1->Close();
                  }),
                  0);
    }
};

// The window's layout once it runs, in numbers of its own: the play column is the play
// area with an 8-pixel margin each side (8 + 128 + 8 = 144), the status line 4 pixels
// below the sample view (200 + 128 + 4 = 332) and 24 high (332 + 24 = 356); the log, the
// solve button and the picture holders keep their places, wholly outside.
TEST_F(Startup, TheWindowShrinksToItsPlayColumnWithItsRunTimeLayout) {
    Check([] {
        EXPECT_EQ(Form1->ClientWidth(), 8 + 128 + 8);
        EXPECT_EQ(Form1->ClientHeight(), 200 + 128 + 4 + 24);
        EXPECT_EQ(Form1->ClientWidget()->size(), QSize(144, 356));
        // The menu bar lies above the client area and adds to the outer height.
        EXPECT_EQ(Form1->Window()->height(), 356 + Form1->Menu()->MenuBar()->height());
        const Geometry table[] = {
            {"Bevel1", 0, 0, 144, 25},
            {"SB_Reset", 8, 8, 128, 25},
            {"IMG_area", 8, 40, 128, 128},
            {"IMG_samp", 8, 200, 128, 128},
            {"StatusBar", 0, 332, 144, 24},
            {"Memo1", 160, 8, 177, 161},
            {"Button1", 392, 16, 75, 25},
            {"IMG_BaseOrg01", 352, 56, 137, 145},
            {"IMG_BaseOrg02", 504, 56, 137, 145},
            {"IMG_BaseOrg03", 352, 208, 137, 145},
            {"IMG_BaseOrg04", 504, 208, 137, 145},
            {"IMG_BaseOrg05", 352, 360, 137, 145},
        };
        for (const Geometry& g : table) {
            TControl* c = ControlNamed(g.name);
            ASSERT_NE(c, nullptr) << g.name;
            QRect expected(g.left, g.top, g.width, g.height);
            EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), expected) << g.name;
            EXPECT_EQ(c->Widget()->geometry(), expected) << g.name;
        }
        // The label sizes itself to "Sample" in bold 12-pixel Arial.
        EXPECT_EQ(Form1->Label_Sample->Left(), 8);
        EXPECT_EQ(Form1->Label_Sample->Top(), 184);
        EXPECT_NEAR(Form1->Label_Sample->Width(), 43, 1);
        EXPECT_NEAR(Form1->Label_Sample->Height(), 15, 1);
        EXPECT_NEAR(Form2->Label_HP->Width(), 62, 1);
        // The log, the solve button and the picture holders lie wholly outside.
        const QRect client(0, 0, 144, 356);
        for (const char* name : {"Memo1", "Button1", "IMG_BaseOrg01", "IMG_BaseOrg02",
                                 "IMG_BaseOrg03", "IMG_BaseOrg04", "IMG_BaseOrg05"}) {
            EXPECT_FALSE(ControlNamed(name)->Widget()->geometry().intersects(client)) << name;
        }
    });
}

TEST_F(Startup, TextsTitlesAndFonts) {
    Check([] {
        EXPECT_EQ(Form1->Caption(), "Varrowin");
        EXPECT_EQ(Form1->Window()->windowHandle()->title(), "Varrowin");
        EXPECT_EQ(Application->Title(), "Puzzle!!");
        EXPECT_EQ(Form1->SB_Reset->Caption(), "RESET");
        EXPECT_EQ(Form1->Label_Sample->Caption(), "Sample");
        EXPECT_EQ(Form1->StatusBar->SimpleText(), "");
        EXPECT_EQ(PlayStateProbe::DoneText(*Form1), "You did it!!");
        ASSERT_EQ(Form1->Memo1->Lines()->Count(), 1);
        EXPECT_EQ(Form1->Memo1->Lines()->Strings(0), "Memo1");
        // The picture items read their titles; "&&" shows as one "&".
        const std::pair<TMenuItem*, const char*> items[] = {
            {Form1->Image11, "Tesu"},
            {Form1->Image21, "Tesu & Obren"},
            {Form1->Image31, "Tesu"},
            {Form1->Image41, "Salvi & Gondrel"},
            {Form1->Image51, "Simple Pattern!!"},
        };
        for (const auto& [item, shown] : items) {
            EXPECT_EQ(item->Action()->iconText().toStdString(), shown);
        }
        EXPECT_EQ(Form1->Font()->Size(), 9);
        QFont form = Form1->SB_Reset->Widget()->font();
        EXPECT_EQ(form.pixelSize(), 12);
        // Arial, or the face with Arial's metrics that the font set-up installs.
        const QString family = QFontInfo(form).family();
        EXPECT_TRUE(family == "Arial" || family == "Liberation Sans") << family.toStdString();
        EXPECT_TRUE(Form1->Label_Sample->Widget()->font().bold());
        EXPECT_TRUE(Form1->StatusBar->Widget()->font().bold());
        EXPECT_FALSE(Form1->SB_Reset->Widget()->font().bold());
        EXPECT_EQ(Form1->Memo1->Font()->Name(), "ＭＳ ゴシック");
        EXPECT_EQ(Form1->Memo1->Widget()->font().pixelSize(), 12);
        EXPECT_TRUE(Form1->MM01->Action()->font().bold());
        // The icon comes once the window has shown its first frame.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));
    });
}

TEST_F(Startup, TheMemoHasTheFocusAndTabGoesToTheSolveButton) {
    Check([] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Window()));
        EXPECT_TRUE(Form1->Memo1->Focused());
        EXPECT_EQ(Form1->ActiveControl(), Form1->Memo1);
        QTest::keyClick(Form1->Window()->windowHandle(), Qt::Key_Tab);
        EXPECT_TRUE(Form1->Button1->Focused());
        QTest::keyClick(Form1->Window()->windowHandle(), Qt::Key_Tab);
        EXPECT_TRUE(Form1->Memo1->Focused()) << "the two tab stops take turns";
    });
}

TEST_F(Startup, TheWindowCanBeMinimisedAndClosedButNotMaximisedOrResized) {
    Check([] {
        Qt::WindowFlags flags = Form1->Window()->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(Form1->Window()->minimumSize(), Form1->Window()->maximumSize());
        EXPECT_FALSE(Form1->BorderIcons().Contains(biMaximize));
        // Centred on the screen.
        QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect frame = Form1->Window()->frameGeometry();
        EXPECT_NEAR(frame.center().x(), screen.center().x(), 1);
        EXPECT_NEAR(frame.center().y(), screen.center().y(), 1);
    });
}

TEST_F(Startup, ThePlayAreaAndTheSampleViewShowTheirBitmapsUnscaled) {
    Check([] {
        EXPECT_EQ(PlayStateProbe::Completed(*Form1), Form1->IsComplete());
        EXPECT_EQ(PlayStateProbe::SmoothMode(*Form1), 1);
        EXPECT_EQ(PlayStateProbe::PictureNo(*Form1), 1);
        EXPECT_EQ(PlayStateProbe::KeyMode(*Form1), 0);
        for (TImage* view : {Form1->IMG_area, Form1->IMG_samp}) {
            ASSERT_NE(view->Picture(), nullptr);
            ASSERT_EQ(view->Picture()->Width(), 128);
            QImage shown = view->Widget()->grab().toImage();
            for (int xy : {0, 1, 31, 33, 64, 100, 127}) {
                EXPECT_EQ(shown.pixel(xy, 127 - xy) | 0xFF000000u,
                          view->Picture()->ScanLine(127 - xy)[xy] | 0xFF000000u)
                    << xy;
            }
        }
        // The sample's empty corner shows the black backdrop.
        EXPECT_EQ(Form1->IMG_samp->Picture()->ScanLine(120)[120] & 0xFFFFFFu, 0u);
    });
}

// When the shuffle deals the solved board, the start-up takes the branch of a board
// that is complete from the start.
TEST_F(Startup, ASolvedDealLocksTheBoardAndShowsTheWholePictureSilently) {
    PinDeal([](core::Grid& grid) { core::SetSolved(grid); });
    Check([] {
        EXPECT_EQ(PlayStateProbe::Completed(*Form1), 1);
        // The whole picture, bottom-right cell and unbevelled edges included.
        EXPECT_TRUE(AreaShowsTheWholePicture());
        const TBitmap* area = Form1->IMG_area->Picture();
        EXPECT_NE(area->ScanLine(120)[120] & 0xFFFFFFu, 0u) << "the corner is not the backdrop";
        EXPECT_EQ(Form1->StatusBar->SimpleText(), "");
        EXPECT_EQ(Form1->Memo1->Lines()->Count(), 1);
    });
}

TEST_F(Startup, TheAboutWindowExistsHiddenWithItsTexts) {
    Check([] {
        ASSERT_NE(Form2, nullptr);
        EXPECT_FALSE(Form2->Visible());
        EXPECT_EQ(Form2->Caption(), "About Varrowin");
        EXPECT_EQ(Form2->LabelAbout->Caption(), "Varrowin");
        EXPECT_EQ(Form2->Lbl_ver->Caption(), "Ver. 1.10");
        EXPECT_EQ(Form2->Ed_URL->Text(), "https://varrowin.example.org/");
        EXPECT_EQ(Form2->Label_HP->Caption(), "HomePage");
        EXPECT_EQ(Form2->ClientWidth(), 326);
        EXPECT_EQ(Form2->ClientHeight(), 192);
        EXPECT_EQ(Form2->BorderStyle(), bsDialog);
        EXPECT_EQ(Form2->Image_about->Picture()->Width(), 310);
        EXPECT_EQ(Form2->Ed_URL->Color(), clBtnFace);
        EXPECT_EQ(Form2->Ed_URL->BorderStyle(), bsNone);
        EXPECT_FALSE(Form2->Ed_URL->ReadOnly());
    });
}

TEST_F(Startup, AboutShowsTheSameWindowModallyUntilOkOrItsCloseBox) {
    Check([] {
        std::vector<std::string> seen;
        auto whileShown = [&](const std::function<void()>& close) {
            QTimer::singleShot(0, [&seen, close] {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(Form2->Window()));
                seen.push_back(Form2->Caption());
                EXPECT_TRUE(Form2->Window()->isModal());
                EXPECT_TRUE(Form2->Btn_Close->Focused());
                QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
                EXPECT_NEAR(Form2->Window()->frameGeometry().center().x(), screen.center().x(), 1);
                close();
            });
        };
        whileShown([] { static_cast<QPushButton*>(Form2->Btn_Close->Widget())->click(); });
        Form1->About1->Action()->trigger();
        EXPECT_FALSE(Form2->Visible());
        whileShown([] {
            QCloseEvent close;
            QCoreApplication::sendEvent(Form2->Window()->windowHandle(), &close);
        });
        Form1->About1->Action()->trigger();
        EXPECT_FALSE(Form2->Visible());
        EXPECT_EQ(seen, (std::vector<std::string>{"About Varrowin", "About Varrowin"}));
        EXPECT_FALSE(Application->Terminated()) << "the game goes on";
    });
}

// ---------------------------------------------------------------------------------
// The first frame

// The captions a window shows: its title, and the text of each of its visible labels,
// buttons, one-line edit boxes and menu-bar items, as "kind: text", sorted. (The log is
// no caption: its lines reach its editor in batches.)
std::vector<std::string> ShownTexts(QWidget* window) {
    std::vector<std::string> texts{"title: " + window->windowHandle()->title().toStdString()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            texts.push_back("label: " + label->text().toStdString());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts.push_back("button: " + button->text().toStdString());
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            texts.push_back("edit: " + line->text().toStdString());
        else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* item : bar->actions())
                texts.push_back("menu: " + item->text().toStdString());
        }
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Keeps what each top-level window shows at the first moment it reaches the screen: when
// its native window is about to be shown (the window system takes its title then), or at
// its first expose or the first paint of any of its widgets, whichever comes first.
class FirstFrames : public QObject {
  public:
    FirstFrames() { qApp->installEventFilter(this); }
    ~FirstFrames() override { qApp->removeEventFilter(this); }

    std::map<QWidget*, std::vector<std::string>> shown;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        QWidget* window = nullptr;
        if (event->type() == QEvent::Show || event->type() == QEvent::Expose) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->windowHandle() == object)
                    window = top;
            }
        } else if (event->type() == QEvent::Paint && object->isWidgetType()) {
            window = static_cast<QWidget*>(object)->window();
        }
        if (window != nullptr && window->windowHandle() != nullptr && !shown.contains(window))
            shown[window] = ShownTexts(window);
        return false;
    }
};

// The designs carry stand-in captions that start-up replaces with the program's texts:
// no window ever shows them, not even in its first frame.
TEST_F(Startup, TheFirstFrameOfEachWindowShowsTheProgramsTexts) {
    FirstFrames frames;
    Check([&] {
        std::vector<std::string> aboutShown;
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(Form2->Window()));
            aboutShown = ShownTexts(Form2->Window());
            static_cast<QPushButton*>(Form2->Btn_Close->Widget())->click();
        });
        Form1->About1->Action()->trigger();
        QWidget* about = Form2->Window();
        ASSERT_TRUE(frames.shown.contains(about));
        EXPECT_EQ(frames.shown[about], aboutShown) << "the About window";

        // By now, with the About window come and gone, the game window has long settled.
        QWidget* game = Form1->Window();
        ASSERT_TRUE(frames.shown.contains(game));
        EXPECT_EQ(frames.shown[game], ShownTexts(game)) << "the game window";
    });
}

// ---------------------------------------------------------------------------------
// Closing

struct ClosePath {
    const char* name;
    void (*close)();
};

class Closing : public ProgramTest, public ::testing::WithParamInterface<ClosePath> {};

TEST_P(Closing, RunsFormCloseOnceFreesTheBitmapsAndEndsWithZero) {
    int result = Run([] {
        GetParam().close();
        // A second request, with a bitmap back in place: FormClose must not run again.
        PictureBmp = std::make_unique<TBitmap>();
        GetParam().close();
    });
    EXPECT_EQ(result, 0);
    for (const auto& tile : TileBmp) {
        EXPECT_EQ(tile, nullptr);
    }
    EXPECT_EQ(BackBmp, nullptr);
    EXPECT_NE(PictureBmp, nullptr) << "FormClose ran a second time";
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, Closing,
                         ::testing::Values(ClosePath{"ExitMenu",
                                                     [] { Form1->MM01->Action()->trigger(); }},
                                           ClosePath{"CloseBox",
                                                     [] {
                                                         // What the window system sends for the
                                                         // close box and the keyboard's close
                                                         // command.
                                                         QCloseEvent close;
                                                         QCoreApplication::sendEvent(
                                                             Form1->Window()->windowHandle(),
                                                             &close);
                                                     }},
                                           ClosePath{"CloseCall", [] { Form1->Close(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------
// A start-up that fails

using FailedStartup = ProgramTest;

TEST_F(FailedStartup, ShowsTheMessageAndEndsWithOne) {
    int result = 0;
    {
        const ScopedDesign broken("Unit1.dfm", "object Form1: TForm1\n  Caption = 5\nend\n");
        result = WinMain();
    }
    EXPECT_EQ(result, 1);
    // The box is titled with the application's name: the program had set no title yet.
    EXPECT_EQ(errors,
              std::vector<std::string>{
                  QCoreApplication::applicationName().toStdString() +
                  ": Unit1.dfm line 2: Caption: expected a quoted string, found integer 5."});
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Form2, nullptr) << "nothing after the failing step runs";
}

}  // namespace
