// The keys and shift states of Qt's input events in the class library's terms.
#include <gtest/gtest.h>

#include "platform/Keys.h"

namespace {

// Checks two translations of Qt input, each with a table of cases: VirtualKeyOf turns a Qt key and
// a keypad flag into a virtual-key code, and ShiftStateOf turns the modifiers and buttons held
// into a TShiftState. Each row of a table runs as a test of its own, so one failing row does not
// hide the others.
struct KeyCase {
    int qt;
    bool keypad;
    WORD vk;
};

class VirtualKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeys, MapToThePlatformCodes) {
    EXPECT_EQ(VirtualKeyOf(GetParam().qt, GetParam().keypad), GetParam().vk);
}

// The keypad flag changes some codes and not others: 9 on the keypad gives 0x69 and 0 without it
// 0x30, but Left gives 0x25 either way. The exclamation mark gives 0x31, the code of the digit 1
// whose key it shares on a US keyboard. Volume Up gives 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeys,
    ::testing::Values(KeyCase{Qt::Key_Left, false, 0x25}, KeyCase{Qt::Key_Up, false, 0x26},
                      KeyCase{Qt::Key_Right, false, 0x27}, KeyCase{Qt::Key_Down, false, 0x28},
                      KeyCase{Qt::Key_Left, true, 0x25}, KeyCase{Qt::Key_A, false, 0x41},
                      KeyCase{Qt::Key_Z, false, 0x5A}, KeyCase{Qt::Key_0, false, 0x30},
                      KeyCase{Qt::Key_9, true, 0x69}, KeyCase{Qt::Key_Exclam, false, 0x31},
                      KeyCase{Qt::Key_Return, false, 0x0D}, KeyCase{Qt::Key_Escape, false, 0x1B},
                      KeyCase{Qt::Key_Space, false, 0x20}, KeyCase{Qt::Key_F12, false, 0x7B},
                      KeyCase{Qt::Key_Shift, false, 0x10}, KeyCase{Qt::Key_Minus, true, 0x6D},
                      KeyCase{Qt::Key_Comma, false, 0xBC}, KeyCase{Qt::Key_VolumeUp, false, 0}));

struct ShiftCase {
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons buttons;
    TShiftState shift;
};

class ShiftStates : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftStates, NameTheKeysAndButtonsHeld) {
    // The whole set is compared, so a flag too many fails as well as one missing.
    EXPECT_EQ(ShiftStateOf(GetParam().modifiers, GetParam().buttons), GetParam().shift);
}

// Modifiers and buttons end up in one set: Shift with the left and right buttons gives three
// flags. The back button adds none.
INSTANTIATE_TEST_SUITE_P(
    Held, ShiftStates,
    ::testing::Values(
        ShiftCase{Qt::NoModifier, Qt::NoButton, {}},
        ShiftCase{Qt::ShiftModifier, Qt::NoButton, {ssShift}},
        ShiftCase{Qt::ControlModifier, Qt::NoButton, {ssCtrl}},
        ShiftCase{Qt::AltModifier, Qt::NoButton, {ssAlt}},
        ShiftCase{Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
                  Qt::NoButton,
                  {ssShift, ssCtrl, ssAlt}},
        // The keypad and the Meta key have no flag of their own.
        ShiftCase{Qt::KeypadModifier | Qt::MetaModifier, Qt::NoButton, {}},
        ShiftCase{Qt::NoModifier, Qt::LeftButton, {ssLeft}},
        ShiftCase{Qt::NoModifier, Qt::RightButton, {ssRight}},
        ShiftCase{Qt::NoModifier, Qt::MiddleButton, {ssMiddle}},
        ShiftCase{Qt::ShiftModifier, Qt::LeftButton | Qt::RightButton, {ssShift, ssLeft, ssRight}},
        ShiftCase{Qt::NoModifier, Qt::BackButton, {}}));

}  // namespace
