// The status bar spans the bottom of the client area and shows its simple text.
#include <gtest/gtest.h>

#include "tests/support/MainFormTest.h"

namespace {

class StatusBarTest : public MainFormTest {};

TEST_F(StatusBarTest, AStatusBarSpansTheBottomOfTheClientArea) {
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

}  // namespace
