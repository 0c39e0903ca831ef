// Forms, controls and menus on real widgets: input reaches the handlers the way the
// game relies on, check marks change only when the program sets them, modal forms
// and closing behave, and nothing runs once the program is ending.
#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/AppFixture.h"
#include "tests/support/TestForm.h"

namespace {

const char* const MainDesign = R"(object TestForm: TTestForm
  ClientWidth = 100
  ClientHeight = 120
  BorderStyle = bsSingle
  KeyPreview = True
  Menu = Menu1
  OnClose = FormClose
  OnKeyDown = FormKeyDown
  object Image1: TImage
    Left = 10
    Top = 10
    Width = 40
    Height = 40
    OnMouseDown = MouseDown
    OnDblClick = DblClick
  end
  object Memo1: TMemo
    Left = 200
    Top = 0
    Width = 80
    Height = 80
    TabOrder = 1
  end
  object Button1: TButton
    Left = 300
    Caption = 'Solve'
    TabOrder = 0
    OnClick = Click
  end
  object Speed1: TSpeedButton
    Left = 10
    Top = 60
    Width = 40
    Height = 20
    OnClick = Click
  end
  object Status1: TStatusBar
    Height = 20
    SizeGrip = False
  end
  object Menu1: TMainMenu
    object Bar1: TMenuItem
      Caption = 'Exit'
      Default = True
      OnClick = Click
    end
    object Drop1: TMenuItem
      Caption = 'Settings'
      OnClick = Click
      object Item1: TMenuItem
        Caption = 'Tesu && Obren'
        OnClick = Click
      end
      object Line1: TMenuItem
        Caption = '-'
      end
    end
  end
end
)";

class MainForm : public TTestForm {
  public:
    explicit MainForm(TComponent* owner)
        : TTestForm(
              owner, MainDesign,
              {"Image1", "Memo1", "Button1", "Speed1", "Status1", "Menu1", "Bar1", "Drop1", "Item1",
               "Line1", "FormClose", "FormKeyDown", "Click", "MouseDown", "DblClick"}) {}
};

MainForm* TheForm = nullptr;

class FormTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        Application->CreateForm(TheForm);
        TheForm->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(TheForm->Window()));
        TheForm->calls.clear();
    }

    QWindow* Window() { return TheForm->Window()->windowHandle(); }

    // A point of a control in window coordinates, for input through the window system.
    QPoint At(TControl* c, QPoint p) { return c->Widget()->mapTo(TheForm->Window(), p); }
};

TEST_F(FormTest, EachPressOfADoubleClickReachesMouseDown) {
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(TheForm->Image1, {5, 6}));
    EXPECT_EQ(TheForm->calls,
              (std::vector<std::string>{"MouseDown 5,6", "DblClick", "MouseDown 5,6 double"}));
    // A double-click is the left button's; the others' are two presses.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        TheForm->calls.clear();
        QTest::mouseDClick(Window(), button, {}, At(TheForm->Image1, {5, 6}));
        EXPECT_EQ(TheForm->calls,
                  (std::vector<std::string>{"MouseDown 5,6", "MouseDown 5,6 double"}))
            << button;
    }
}

// A click from the window system at a control's first or last device pixel, at the
// screen's scale (the test runs at 1 and at 2), is the control's.
TEST_F(FormTest, AClickAtAControlsFirstOrLastDevicePixelIsTheControls) {
    QWindow* window = Window();
    const qreal scale = window->devicePixelRatio();
    const auto click = [&](QPoint device) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
                window, QPointF(device),
                QPointF(window->mapToGlobal(QPoint(0, 0))) * scale + device, held, Qt::LeftButton,
                type);
        }
    };
    struct Case {
        TControl* control;
        std::string first, last;
    };
    for (const Case& c : {Case{TheForm->Image1, "MouseDown 0,0", "MouseDown 39,39"},
                          Case{TheForm->Speed1, "Click Speed1", "Click Speed1"}}) {
        const QPoint topLeft = At(c.control, {0, 0}) * scale;
        const QPoint end = At(c.control, {c.control->Width(), c.control->Height()}) * scale;
        TheForm->calls.clear();
        click(topLeft);
        click(end - QPoint(1, 1));
        EXPECT_EQ(TheForm->calls, (std::vector<std::string>{c.first, c.last}))
            << c.control->Name() << " at scale " << scale;
    }
}

TEST_F(FormTest, KeyPreviewSeesEveryKeyAndTheFocusedControlGetsItToo) {
    ASSERT_TRUE(TheForm->Button1->Focused()) << "the first tab stop takes the focus";
    TheForm->Memo1->SetFocus();
    QTest::keyClick(Window(), Qt::Key_Left);
    QTest::keyClick(Window(), Qt::Key_X);
    QTest::keyClick(Window(), Qt::Key_7);
    // An auto-repeat of a held key counts as a key of its own.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(TheForm->Memo1->Widget(), &repeat);
    EXPECT_EQ(TheForm->keys, (std::vector<WORD>{VK_LEFT, 'X', '7', VK_DOWN}));
    auto* memo = static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget());
    EXPECT_EQ(memo->toPlainText(), "x7");
}

TEST_F(FormTest, TabLeavesTheMemoForTheNextTabStop) {
    TheForm->Memo1->SetFocus();
    QTest::keyClick(Window(), Qt::Key_Tab);
    EXPECT_TRUE(TheForm->Button1->Focused());
    EXPECT_EQ(static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget())->toPlainText(), "");
    EXPECT_EQ(TheForm->keys, std::vector<WORD>{VK_TAB});
}

TEST_F(FormTest, AFocusedButtonClicksFromTheKeyboard) {
    TheForm->Button1->SetFocus();
    QTest::keyClick(Window(), Qt::Key_Space);
    QTest::keyClick(Window(), Qt::Key_Return);
    EXPECT_EQ(TheForm->calls,
              (std::vector<std::string>{"KeyDown", "Click Button1", "KeyDown", "Click Button1"}));
}

TEST_F(FormTest, ASpeedButtonClicksWithoutTakingTheFocus) {
    TheForm->Memo1->SetFocus();
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(TheForm->Speed1, {5, 5}));
    EXPECT_EQ(TheForm->calls, std::vector<std::string>{"Click Speed1"});
    EXPECT_TRUE(TheForm->Memo1->Focused());
}

// Counts the timer events that reach an object and its children.
class TimerCounter : public QObject {
  public:
    explicit TimerCounter(QObject* target) {
        target->installEventFilter(this);
        for (QObject* child : target->findChildren<QObject*>()) {
            child->installEventFilter(this);
        }
    }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Timer;
        return false;
    }
};

TEST_F(FormTest, AMemoOutsideTheClientAreaKeepsItsCaretStill) {
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GT(flashTime, 0);
    TimerCounter timers(TheForm->Memo1->Widget());
    TheForm->Memo1->SetFocus();
    ASSERT_TRUE(TheForm->Memo1->Focused());
    QTest::qWait(flashTime + flashTime / 2);
    EXPECT_EQ(timers.count, 0) << "the unseen caret blinks, so the idle program wakes up";
    // Leaving the memo gives the rest of the program its caret blinking back.
    TheForm->Button1->SetFocus();
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
}

// An unseen edit box destroyed while it holds the focus gives the blink back as it goes,
// while it is still whole: the other editors, and the dying one itself, follow the change.
TEST_F(FormTest, AnUnseenEditDestroyedWithTheFocusGivesTheBlinkBack) {
    const char* const design = R"(object TestForm: TTestForm
  ClientWidth = 100
  ClientHeight = 100
  object Edit1: TEdit
    Left = 200
    Width = 80
    Height = 20
  end
  object Memo1: TMemo
    Left = 200
    Top = 40
    Width = 80
    Height = 40
  end
end
)";
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GT(flashTime, 0);
    for (const char* name : {"Edit1", "Memo1"}) {
        auto form = std::make_unique<TTestForm>(nullptr, design,
                                                std::vector<std::string>{"Edit1", "Memo1"});
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
        TControl* control = std::string(name) == "Edit1" ? static_cast<TControl*>(form->Edit1)
                                                         : static_cast<TControl*>(form->Memo1);
        // On X11 the focus reaches the control once the X server has given the window its own.
        control->SetFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->Focused(); })) << name;
        ASSERT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0) << name;
        form.reset();
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime) << name;
    }
}

TEST_F(FormTest, TheMemoKeepsTheNewestLines) {
    TStrings* lines = TheForm->Memo1->Lines();
    for (int i = 1; i <= TMemo::MaxLines + 3; ++i) {
        lines->Add(std::to_string(i));
    }
    EXPECT_EQ(lines->Count(), TMemo::MaxLines);
    EXPECT_EQ(lines->Strings(0), "4");
    EXPECT_EQ(lines->Strings(TMemo::MaxLines - 1), std::to_string(TMemo::MaxLines + 3));
}

// Lines logged while a handler runs wait for the event loop, so that a line logged
// during an animation costs its frames nothing; reading the lines, or a key or click in
// the memo, puts them in first.
TEST_F(FormTest, TheMemosNewLinesEnterItsEditorWhenTheEventLoopTurns) {
    TStrings* lines = TheForm->Memo1->Lines();
    lines->Clear();
    const QTextDocument* text = static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget())->document();
    lines->Add("one");
    lines->Add("two");
    EXPECT_TRUE(text->isEmpty()) << "the editor was laid out while the handler ran";
    QCoreApplication::processEvents();
    EXPECT_EQ(text->toPlainText(), "one\ntwo");
    lines->Add("three");
    EXPECT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Strings(2), "three");
}

// A memo's editor takes a new font at once, but lays its text out in it only once its
// window has drawn its first frame, so that the first frame waits for no font it does
// not show; from then on a new font lays the text out at once.
TEST_F(FormTest, TheMemosTextIsLaidOutInItsFontFromItsWindowsFirstFrameOn) {
    const char* const design = R"(object TestForm: TTestForm
  ClientWidth = 100
  ClientHeight = 100
  object Memo1: TMemo
    Left = 200
    Width = 80
    Height = 80
    Font.Height = -20
  end
end
)";
    auto form = std::make_unique<TTestForm>(nullptr, design, std::vector<std::string>{"Memo1"});
    auto* edit = static_cast<QPlainTextEdit*>(form->Memo1->Widget());
    form->Memo1->Lines()->Add("Memo1");
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->font().pixelSize(), 20);
    EXPECT_NE(edit->document()->defaultFont().pixelSize(), 20)
        << "the text was laid out in the memo's font before its window showed";
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->document()->defaultFont().pixelSize() == 20; }));
    EXPECT_EQ(form->Memo1->Lines()->Strings(0), "Memo1");
    form->Memo1->Font()->SetHeight(-24);
    EXPECT_EQ(edit->document()->defaultFont().pixelSize(), 24);
}

// A line edit of a window not yet shown keeps its text aside and lays it out, in its
// font, when it is first shown; from then on a new text goes straight in.
TEST_F(FormTest, ALineEditLaysItsTextOutWhenFirstShown) {
    const char* const design = R"(object TestForm: TTestForm
  ClientWidth = 100
  ClientHeight = 100
  object Edit1: TEdit
    Left = 10
    Width = 80
    Height = 20
    Font.Height = -20
    Text = 'Edit1'
  end
end
)";
    auto form = std::make_unique<TTestForm>(nullptr, design, std::vector<std::string>{"Edit1"});
    auto* edit = static_cast<QLineEdit*>(form->Edit1->Widget());
    form->Edit1->SetText("https://varrowin.example.org/tesu");
    EXPECT_EQ(form->Edit1->Text(), "https://varrowin.example.org/tesu");
    EXPECT_EQ(edit->text(), "") << "the hidden line edit laid its text out";
    form->Show();
    EXPECT_EQ(edit->text(), "https://varrowin.example.org/tesu");
    EXPECT_EQ(edit->cursorPosition(), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    form->Edit1->SetText("Edit1");
    EXPECT_EQ(edit->text(), "Edit1");
    EXPECT_EQ(form->Edit1->Text(), "Edit1");
    // The text is laid out in the line edit's font: the caret at its end stands as far
    // from its start as that font makes the text wide.
    auto caret = [edit] {
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int start = caret();
    edit->end(false);
    EXPECT_EQ(caret() - start, QFontMetrics(edit->font()).horizontalAdvance("Edit1"));
}

TEST_F(FormTest, AKeyTypedIntoTheMemoLandsAfterTheLinesLoggedBeforeIt) {
    TStrings* lines = TheForm->Memo1->Lines();
    lines->Clear();
    TheForm->Memo1->SetFocus();
    lines->Add("logged");
    QTest::keyClick(TheForm->Memo1->Widget(), Qt::Key_X);
    EXPECT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->Strings(0), "loggedx");
}

TEST_F(FormTest, PastingIntoTheMemoPastesTextAndSurvivesAClipboardWithNothingInIt) {
    TheForm->Memo1->SetFocus();
    auto* memo = static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget());
    const auto paste = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(memo, &press);
    };
    QGuiApplication::clipboard()->setMimeData(new QMimeData);  // offers no format at all
    paste();
    EXPECT_EQ(memo->toPlainText(), "");
    QGuiApplication::clipboard()->clear();
    paste();
    EXPECT_EQ(memo->toPlainText(), "");
    QGuiApplication::clipboard()->setText("4:4");
    paste();
    EXPECT_EQ(memo->toPlainText(), "4:4");
    QGuiApplication::clipboard()->clear();
}

TEST_F(FormTest, AStatusBarSpansTheBottomOfTheClientArea) {
    EXPECT_EQ(TheForm->Status1->Top(), 100);
    EXPECT_EQ(TheForm->Status1->Width(), 100);
    TheForm->SetClientHeight(150);
    TheForm->SetClientWidth(130);
    EXPECT_EQ(TheForm->Status1->Top(), 130);
    EXPECT_EQ(TheForm->Status1->Width(), 130);
    TheForm->Status1->SetTop(0);
    EXPECT_EQ(TheForm->Status1->Top(), 130) << "an aligned control keeps to its edge";
    TheForm->Status1->SetSimpleText("You did it!!");
    EXPECT_EQ(TheForm->Status1->SimpleText(), "You did it!!");
}

TEST_F(FormTest, ControlsWithParentFontFollowTheFormsFont) {
    TheForm->Font()->SetSize(12);  // points at 96 pixels per inch
    EXPECT_EQ(TheForm->Font()->Height(), -16);
    EXPECT_EQ(TheForm->Button1->Widget()->font().pixelSize(), 16);
    EXPECT_EQ(TheForm->Memo1->Widget()->font().pixelSize(), 16);
    TheForm->Status1->Font()->SetStyle({fsBold});  // an own font leaves the form's
    TheForm->Font()->SetSize(9);
    EXPECT_EQ(TheForm->Button1->Widget()->font().pixelSize(), 12);
    EXPECT_EQ(TheForm->Status1->Widget()->font().pixelSize(), 16);
    EXPECT_FALSE(TheForm->Status1->ParentFont());
}

TEST_F(FormTest, ACheckMarkChangesOnlyWhenTheProgramSetsIt) {
    QAction* action = TheForm->Item1->Action();
    action->trigger();
    EXPECT_FALSE(TheForm->Item1->Checked());
    EXPECT_FALSE(action->isChecked());
    TheForm->Item1->SetChecked(true);
    action->trigger();
    EXPECT_TRUE(TheForm->Item1->Checked());
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(TheForm->calls, (std::vector<std::string>{"Click Item1", "Click Item1"}));
}

TEST_F(FormTest, MenuCaptionsDefaultsAndSeparators) {
    EXPECT_EQ(TheForm->Item1->Action()->iconText(), "Tesu & Obren");
    EXPECT_TRUE(TheForm->Bar1->Action()->font().bold());
    EXPECT_FALSE(TheForm->Item1->Action()->font().bold());
    EXPECT_TRUE(TheForm->Line1->Action()->isSeparator());
    EXPECT_EQ(TheForm->Line1->Action()->text(), "") << "a separator shows no text";
}

TEST_F(FormTest, ABarItemRunsOnClickWhenChosenOrBeforeItsDropDownShows) {
    TheForm->Bar1->Action()->trigger();
    QMenu* drop = TheForm->Drop1->SubMenu();
    ASSERT_NE(drop, nullptr);
    bool shownAtClick = true;
    TheForm->Drop1->SetOnClick([&](TObject*) { shownAtClick = drop->isVisible(); });
    drop->popup(QPoint(0, 0));
    EXPECT_TRUE(drop->isVisible());
    EXPECT_FALSE(shownAtClick);
    drop->hide();
    EXPECT_EQ(TheForm->calls, std::vector<std::string>{"Click Bar1"});
}

// ---------------------------------------------------------------------------------
// Menu mode: while the menu bar holds the keyboard, keys go to the menus alone.

class MenuMode : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        TheForm->SetClientWidth(200);  // room for every item of the bar
        TheForm->Memo1->SetFocus();
        ASSERT_TRUE(TheForm->Memo1->Focused());
    }

  public:  // for the tables' ways in and out
    using FormTest::At;
    using FormTest::Window;

    static QMenuBar* Bar() { return TheForm->Menu1->MenuBar(); }
    static bool InMenuMode() { return Bar()->hasFocus(); }

    void Key(int key) { QTest::keyClick(Window(), static_cast<Qt::Key>(key)); }

    // Opens an item's drop-down with the mouse, as a person does.
    void ClickBarItem(TMenuItem* item) {
        const QPoint at =
            Bar()->mapTo(TheForm->Window(), Bar()->actionGeometry(item->Action()).center());
        QTest::mousePress(Window(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, at);
    }

    // Keys made now reach the form's key preview and the memo: the keyboard is back.
    void ExpectKeysBackWithTheMemo() {
        EXPECT_FALSE(InMenuMode());
        EXPECT_TRUE(TheForm->Memo1->Focused());
        TheForm->keys.clear();
        Key(Qt::Key_Q);
        EXPECT_EQ(TheForm->keys, std::vector<WORD>{'Q'});
        auto* memo = static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget());
        EXPECT_TRUE(memo->toPlainText().endsWith("q")) << memo->toPlainText().toStdString();
    }
};

struct WayIn {
    const char* name;
    std::function<void(MenuMode&)> enter;
    std::vector<WORD> previewed;  // what the form's key preview saw on the way in
    bool onTheDropDownItem;       // the item current in menu mode, else the first
    friend void PrintTo(const WayIn& way, std::ostream* os) { *os << way.name; }
};

class MenuModeIn : public MenuMode, public ::testing::WithParamInterface<WayIn> {};

TEST_P(MenuModeIn, KeysThenReachTheMenusAndNotThePlayInput) {
    GetParam().enter(*this);
    ASSERT_TRUE(InMenuMode());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(TheForm->keys, GetParam().previewed);
    TheForm->keys.clear();
    TMenuItem* current = GetParam().onTheDropDownItem ? TheForm->Drop1 : TheForm->Bar1;
    TMenuItem* other = GetParam().onTheDropDownItem ? TheForm->Bar1 : TheForm->Drop1;
    EXPECT_EQ(Bar()->activeAction(), current->Action());
    // The arrows walk the bar, a letter and Ctrl+A go nowhere else, Down opens.
    Key(Qt::Key_Right);
    EXPECT_EQ(Bar()->activeAction(), other->Action());
    Key(Qt::Key_Left);
    EXPECT_EQ(Bar()->activeAction(), current->Action());
    Key(Qt::Key_Q);
    QTest::keyClick(Window(), Qt::Key_A, Qt::ControlModifier);
    if (current != TheForm->Drop1) {
        Key(Qt::Key_Right);
    }
    Key(Qt::Key_Down);
    EXPECT_EQ(QApplication::activePopupWidget(), TheForm->Drop1->SubMenu());
    EXPECT_EQ(TheForm->keys, std::vector<WORD>{}) << "the play input saw keys of the menus";
    EXPECT_EQ(static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget())->toPlainText(), "");
    // Escape closes the drop-down back to the bar, and Escape on the bare bar leaves.
    Key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(InMenuMode());
    Key(Qt::Key_Escape);
    ExpectKeysBackWithTheMemo();
}

INSTANTIATE_TEST_SUITE_P(Ways, MenuModeIn,
                         ::testing::Values(
                             // F10 and Alt are keys like any other for the play input first.
                             WayIn{"F10", [](MenuMode& t) { t.Key(Qt::Key_F10); }, {0x79}, false},
                             WayIn{
                                 "Alt", [](MenuMode& t) { t.Key(Qt::Key_Alt); }, {VK_MENU}, false},
                             WayIn{"EscapeFromADropDown",
                                   [](MenuMode& t) {
                                       t.ClickBarItem(TheForm->Drop1);
                                       ASSERT_EQ(QApplication::activePopupWidget(),
                                                 TheForm->Drop1->SubMenu());
                                       t.Key(Qt::Key_Escape);
                                   },
                                   {},
                                   true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WayOut {
    const char* name;
    std::function<void(MenuMode&)> leave;
    std::vector<std::string> calls;  // what the way out ran
    friend void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }
};

class MenuModeOut : public MenuMode, public ::testing::WithParamInterface<WayOut> {};

TEST_P(MenuModeOut, GivesTheKeyboardBackToTheControlThatHadIt) {
    Key(Qt::Key_F10);
    ASSERT_TRUE(InMenuMode());
    TheForm->calls.clear();
    GetParam().leave(*this);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(TheForm->calls, GetParam().calls);
    ExpectKeysBackWithTheMemo();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MenuModeOut,
    ::testing::Values(
        WayOut{"EscapeOnTheBar", [](MenuMode& t) { t.Key(Qt::Key_Escape); }, {}},
        WayOut{"F10", [](MenuMode& t) { t.Key(Qt::Key_F10); }, {}},
        WayOut{"Alt", [](MenuMode& t) { t.Key(Qt::Key_Alt); }, {}},
        // The press leaves menu mode and is a press all the same.
        WayOut{"AClickInTheWindow",
               [](MenuMode& t) {
                   QTest::mouseClick(t.Window(), Qt::LeftButton, {}, t.At(TheForm->Image1, {5, 6}));
               },
               {"MouseDown 5,6"}},
        WayOut{"ChoosingABarItem", [](MenuMode& t) { t.Key(Qt::Key_Return); }, {"Click Bar1"}},
        WayOut{"ChoosingAnItemOfADropDown",
               [](MenuMode& t) {
                   t.Key(Qt::Key_Right);
                   t.Key(Qt::Key_Down);
                   t.Key(Qt::Key_Return);
               },
               {"Click Drop1", "Click Item1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A form given one menu and then another, and what is destroyed first afterwards.
struct MenuSwapCase {
    const char* name;
    bool ownedByForm;  // the menus are the form's components, as a design makes them
    bool menusFirst;   // else the form goes first
};

class MenuSwap : public AppTest, public ::testing::WithParamInterface<MenuSwapCase> {
  protected:
    // Runs what Qt would delete later, as the message loop would.
    static void DeferredDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(MenuSwap, EachMenuKeepsItsOwnBar) {
    auto form = std::make_unique<TForm>(nullptr);
    TComponent* owner = GetParam().ownedByForm ? form.get() : nullptr;
    auto* first = new TMainMenu(owner);
    auto* second = new TMainMenu(owner);
    const QPointer<QMenuBar> firstBar = first->MenuBar();
    const QPointer<QMenuBar> secondBar = second->MenuBar();
    auto* window = qobject_cast<QMainWindow*>(form->Window());
    ASSERT_NE(window, nullptr);
    form->SetMenu(first);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    form->SetMenu(second);
    DeferredDeletes();
    ASSERT_FALSE(firstBar.isNull()) << "the window deleted the first menu's bar";
    EXPECT_EQ(form->Menu(), second);
    EXPECT_EQ(window->menuWidget(), secondBar.data());
    EXPECT_TRUE(secondBar->isVisible());
    EXPECT_FALSE(firstBar->isVisible()) << "the first bar shows on its own";
    // Back to the first, to none, and to the second again.
    form->SetMenu(first);
    DeferredDeletes();
    ASSERT_FALSE(secondBar.isNull()) << "the window deleted the second menu's bar";
    EXPECT_EQ(window->menuWidget(), firstBar.data());
    form->SetMenu(nullptr);
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(window->menuWidget(), nullptr);
    EXPECT_FALSE(firstBar->isVisible());
    form->SetMenu(second);
    EXPECT_EQ(window->menuWidget(), secondBar.data());

    if (GetParam().ownedByForm) {
        form.reset();  // with its menus
    } else if (GetParam().menusFirst) {
        delete first;
        EXPECT_EQ(form->Menu(), second) << "another menu going leaves the form's alone";
        delete second;
        EXPECT_EQ(form->Menu(), nullptr) << "the form still names a destroyed menu";
        EXPECT_EQ(window->menuWidget(), nullptr);
        form.reset();
    } else {
        form.reset();
        ASSERT_FALSE(secondBar.isNull()) << "the window took the second menu's bar with it";
        EXPECT_FALSE(secondBar->isVisible());
        delete first;
        delete second;
    }
    DeferredDeletes();
    EXPECT_TRUE(firstBar.isNull());
    EXPECT_TRUE(secondBar.isNull());
}

INSTANTIATE_TEST_SUITE_P(ThenDestroyed, MenuSwap,
                         ::testing::Values(MenuSwapCase{"FormWithItsMenus", true, false},
                                           MenuSwapCase{"MenusThenForm", false, true},
                                           MenuSwapCase{"FormThenMenus", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    TheForm->SetCaption("Varrowin");
    TheForm->Button1->SetOnClick([](TObject*) { throw Exception("Out of tiles"); });
    static_cast<QPushButton*>(TheForm->Button1->Widget())->click();
    static_cast<QPushButton*>(TheForm->Button1->Widget())->click();
    Application->SetTitle("Puzzle!!");
    static_cast<QPushButton*>(TheForm->Button1->Widget())->click();
    const std::string untitled = QCoreApplication::applicationName().toStdString();
    EXPECT_EQ(errors,
              (std::vector<std::string>{untitled + ": Out of tiles.", untitled + ": Out of tiles.",
                                        "Puzzle!!: Out of tiles."}));
    // The title names the error boxes; the window keeps the form's caption.
    EXPECT_EQ(Window()->title(), "Varrowin");
}

TEST_F(FormTest, ClosingTheMainFormRunsOnCloseOnceAndDropsQueuedInput) {
    QTimer::singleShot(0, [] {
        // Input already queued when the window closes must reach no handler.
        QCoreApplication::postEvent(TheForm->Memo1->Widget(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
        TheForm->Close();
        TheForm->Close();
    });
    Application->Run();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(TheForm->Visible());
    EXPECT_EQ(TheForm->calls, std::vector<std::string>{"FormClose"});
}

TEST_F(FormTest, AWindowSystemCloseTakesTheSamePath) {
    QTimer::singleShot(0, [this] {
        QCloseEvent close;
        QCoreApplication::sendEvent(Window(), &close);
    });
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(TheForm->calls, std::vector<std::string>{"FormClose"});
}

const char* const DialogDesign = R"(object Dialog: TTestForm
  BorderStyle = bsDialog
  ClientWidth = 120
  ClientHeight = 40
  Position = poScreenCenter
  object Button2: TButton
    Caption = 'OK'
    OnClick = Click
  end
end
)";

TEST_F(FormTest, ShowModalTakesAllInputUntilTheFormCloses) {
    TTestForm dialog(Application, DialogDesign, {"Button2", "Click"});
    dialog.Button2->SetOnClick([&](TObject*) { dialog.Close(); });
    int clicksMeanwhile = -1;
    QTimer::singleShot(0, [&] {
        // The main form is blocked: a click on it reaches no handler.
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At(TheForm->Speed1, {5, 5}));
        clicksMeanwhile = static_cast<int>(TheForm->calls.size());
        EXPECT_TRUE(dialog.Window()->isVisible());
        static_cast<QPushButton*>(dialog.Button2->Widget())->click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(clicksMeanwhile, 0);
    EXPECT_FALSE(dialog.Visible());
    // A close request of the window system ends it the same way, and it can come again.
    QTimer::singleShot(0, [&] {
        QCloseEvent close;
        QCoreApplication::sendEvent(dialog.Window()->windowHandle(), &close);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_FALSE(Application->Terminated());
}

// Closes `dialog` once it is on the screen, by OK or by the window system's close.
void CloseWhenShown(TTestForm& dialog, bool byButton) {
    QTimer::singleShot(0, [&dialog, byButton] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
        if (byButton) {
            static_cast<QPushButton*>(dialog.Button2->Widget())->click();
        } else {
            QCloseEvent close;
            QCoreApplication::sendEvent(dialog.Window()->windowHandle(), &close);
        }
    });
}

class ModalReturn : public FormTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ModalReturn, GivesTheKeyboardBackToTheWindowAndControlThatHadIt) {
    TTestForm dialog(Application, DialogDesign, {"Button2", "Click"});
    dialog.Button2->SetOnClick([&](TObject*) { dialog.Close(); });
    for (TControl* focused :
         {static_cast<TControl*>(TheForm->Memo1), static_cast<TControl*>(TheForm->Button1)}) {
        focused->SetFocus();
        CloseWhenShown(dialog, GetParam());
        dialog.ShowModal();
        // Activation comes back through the window system, a moment later.
        EXPECT_TRUE(QTest::qWaitForWindowActive(TheForm->Window(), 2000)) << focused->Name();
        EXPECT_EQ(QApplication::activeWindow(), TheForm->Window()) << focused->Name();
        EXPECT_EQ(QGuiApplication::focusWindow(), Window()) << focused->Name();
        EXPECT_TRUE(focused->Focused()) << focused->Name();
    }
    // The arrow keys reach the form at once.
    TheForm->keys.clear();
    QTest::keyClick(Window(), Qt::Key_Up);
    EXPECT_EQ(TheForm->keys, std::vector<WORD>{VK_UP});
}

INSTANTIATE_TEST_SUITE_P(ByOkOrCloseBox, ModalReturn, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Ok" : "CloseBox"; });

TEST_F(FormTest, KeysAndPressesMadeWhileAModalFormIsOpenNeverReachTheOthers) {
    TTestForm dialog(Application, DialogDesign, {"Button2", "Click"});
    dialog.Button2->SetOnClick([&](TObject*) { dialog.Close(); });
    TheForm->Memo1->SetFocus();
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
        // What the window system would send to the blocked form, and to the dialog.
        QTest::keyClick(Window(), Qt::Key_Left);
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At(TheForm->Image1, {5, 5}));
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At(TheForm->Speed1, {5, 5}));
        QTest::keyClick(dialog.Window()->windowHandle(), Qt::Key_Right);
        QTest::keyClick(dialog.Window()->windowHandle(), Qt::Key_Space);  // OK
    });
    dialog.ShowModal();
    EXPECT_EQ(TheForm->calls, std::vector<std::string>{});
    EXPECT_EQ(TheForm->keys, std::vector<WORD>{});
    EXPECT_EQ(static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget())->toPlainText(), "");
    EXPECT_FALSE(dialog.Visible()) << "Space pressed OK";
}

// A form that looks itself up through its global while it is being constructed.
struct SelfLookup;
SelfLookup* Looked = nullptr;
struct SelfLookup : TForm {
    explicit SelfLookup(TComponent* owner) : TForm(owner) { foundItself = Looked == this; }
    bool foundItself = false;
};

// A form whose OnCreate fails.
struct FailingCreate;
FailingCreate* Failing = nullptr;
struct FailingCreate : TForm {
    explicit FailingCreate(TComponent* owner) : TForm(owner) {
        SetOnCreate([](TObject*) { throw Exception("No tiles"); });
    }
};

TEST_F(FormTest, AnExceptionOfOnCreateIsShownAndTheFormStillComesUp) {
    Application->SetTitle("Puzzle!!");
    Application->CreateForm(Failing);
    ASSERT_NE(Failing, nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"Puzzle!!: No tiles."});
}

TEST_F(FormTest, CreateFormSetsTheReferenceBeforeTheConstructorRuns) {
    Application->CreateForm(Looked);
    EXPECT_TRUE(Looked->foundItself);
    EXPECT_EQ(Application->MainForm(), TheForm) << "the first form created stays the main form";
}

}  // namespace
