// The caret of an edit box nobody can see keeps still while it has the focus, and the
// blink comes back when it loses the focus or goes.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/EventCounter.h"
#include "tests/support/MainFormTest.h"

namespace {

class CaretTest : public MainFormTest {};

TEST_F(CaretTest, AMemoOutsideTheClientAreaKeepsItsCaretStill) {
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GT(flashTime, 0);
    const EventCounter timers(QEvent::Timer, TheForm->Memo1->Widget(), true);
    TheForm->Memo1->SetFocus();
    ASSERT_TRUE(TheForm->Memo1->Focused());
    // Qt's editors start their caret's blink timer only for a flash time above zero.
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0)
        << "the unseen caret blinks, so the idle program wakes up";
    QCoreApplication::processEvents();
    EXPECT_EQ(timers.count, 0);
    // Leaving the memo gives the rest of the program its caret blinking back.
    TheForm->Button1->SetFocus();
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
}

// An unseen edit box destroyed while it holds the focus gives the blink back as it goes,
// while it is still whole: the other editors, and the dying one itself, follow the change.
TEST_F(CaretTest, AnUnseenEditDestroyedWithTheFocusGivesTheBlinkBack) {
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

}  // namespace
