// Menus on a real form: check marks change only when the program sets them; captions,
// defaults and separators; a bar item's click; menu mode, where the keys go to the
// menus alone until the keyboard goes back to the control that had it; a form given one
// menu and then another.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/MainFormTest.h"

namespace {

class MenuTest : public MainFormTest {};

TEST_F(MenuTest, ACheckMarkChangesOnlyWhenTheProgramSetsIt) {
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

TEST_F(MenuTest, MenuCaptionsDefaultsAndSeparators) {
    EXPECT_EQ(TheForm->Item1->Action()->iconText(), "Tesu & Obren");
    EXPECT_TRUE(TheForm->Bar1->Action()->font().bold());
    EXPECT_FALSE(TheForm->Item1->Action()->font().bold());
    EXPECT_TRUE(TheForm->Line1->Action()->isSeparator());
    EXPECT_EQ(TheForm->Line1->Action()->text(), "") << "a separator shows no text";
}

TEST_F(MenuTest, ABarItemRunsOnClickWhenChosenOrBeforeItsDropDownShows) {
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

class MenuMode : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        TheForm->SetClientWidth(200);  // room for every item of the bar
        TheForm->Memo1->SetFocus();
        ASSERT_TRUE(TheForm->Memo1->Focused());
    }

  public:  // for the tables' ways in and out
    using MainFormTest::At;
    using MainFormTest::Window;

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

}  // namespace
