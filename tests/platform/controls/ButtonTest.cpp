// Buttons: a focused button clicks from the keyboard, a speed button clicks without
// taking the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MainFormTest.h"

namespace {

class ButtonTest : public MainFormTest {};

TEST_F(ButtonTest, AFocusedButtonClicksFromTheKeyboard) {
    TheForm->Button1->SetFocus();
    QTest::keyClick(Window(), Qt::Key_Space);
    QTest::keyClick(Window(), Qt::Key_Return);
    EXPECT_EQ(TheForm->calls,
              (std::vector<std::string>{"KeyDown", "Click Button1", "KeyDown", "Click Button1"}));
}

TEST_F(ButtonTest, ASpeedButtonClicksWithoutTakingTheFocus) {
    TheForm->Memo1->SetFocus();
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(TheForm->Speed1, {5, 5}));
    EXPECT_EQ(TheForm->calls, std::vector<std::string>{"Click Speed1"});
    EXPECT_TRUE(TheForm->Memo1->Focused());
}

}  // namespace
