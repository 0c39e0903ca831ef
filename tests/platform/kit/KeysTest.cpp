// The keys and shift states of Qt's input events in the class library's terms.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/kit/Keys.h"

namespace {

struct KeyCase {
    int qt;
    bool keypad;
    WORD vk;
};

class VirtualKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeys, MapToThePlatformCodes) {
    EXPECT_EQ(VirtualKeyOf(GetParam().qt, GetParam().keypad), GetParam().vk);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeys,
    ::testing::Values(
        KeyCase{Qt::Key_Left, false, 0x25}, KeyCase{Qt::Key_Up, false, 0x26},
        KeyCase{Qt::Key_Right, false, 0x27}, KeyCase{Qt::Key_Down, false, 0x28},
        KeyCase{Qt::Key_Left, true, 0x25}, KeyCase{Qt::Key_A, false, 0x41},
        KeyCase{Qt::Key_Z, false, 0x5A}, KeyCase{Qt::Key_0, false, 0x30},
        KeyCase{Qt::Key_9, true, 0x69}, KeyCase{Qt::Key_Exclam, false, 0x31},
        KeyCase{Qt::Key_Return, false, 0x0D}, KeyCase{Qt::Key_Escape, false, 0x1B},
        KeyCase{Qt::Key_Space, false, 0x20}, KeyCase{Qt::Key_F12, false, 0x7B},
        KeyCase{Qt::Key_Shift, false, 0x10}, KeyCase{Qt::Key_Minus, true, 0x6D},
        KeyCase{Qt::Key_Comma, false, 0xBC},
        // The keypad's 5 with NumLock off, AltGr, media keys.
        KeyCase{Qt::Key_Clear, true, 0x0C}, KeyCase{Qt::Key_AltGr, false, 0x12},
        KeyCase{Qt::Key_VolumeUp, false, 0xAF}, KeyCase{Qt::Key_MediaPlay, false, 0xB3},
        // Keys without a code of their own: letters beyond A to Z, dead
        // keys, a key Qt does not know.
        KeyCase{Qt::Key_Adiaeresis, false, VK_NONE}, KeyCase{Qt::Key_ssharp, false, VK_NONE},
        KeyCase{Qt::Key_Dead_Acute, false, VK_NONE}, KeyCase{Qt::Key_unknown, false, VK_NONE}));

// Every key press is a key to the program: no key maps to 0, and only the four arrow
// keys (on the keypad too) map to an arrow's code.
TEST(VirtualKeys, EveryKeyHasACodeAndOnlyArrowsAnArrowsCode) {
    std::vector<int> keys;
    for (int k = 0; k <= 0xFF; ++k) {
        keys.push_back(k);
    }
    for (int k = Qt::Key_Escape; k <= Qt::Key_Dead_Longsolidusoverlay; ++k) {
        keys.push_back(k);
    }
    keys.push_back(Qt::Key_unknown);
    const std::set<int> arrows{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
    for (int k : keys) {
        for (bool keypad : {false, true}) {
            const WORD vk = VirtualKeyOf(k, keypad);
            EXPECT_NE(vk, 0) << std::hex << "key 0x" << k << (keypad ? " on the keypad" : "");
            const bool arrow = vk >= VK_LEFT && vk <= VK_DOWN;
            EXPECT_EQ(arrow, arrows.contains(k)) << std::hex << "key 0x" << k << " gives 0x" << vk;
        }
    }
}

struct ShiftCase {
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons buttons;
    TShiftState shift;
};

class ShiftStates : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftStates, NameTheKeysAndButtonsHeld) {
    EXPECT_EQ(ShiftStateOf(GetParam().modifiers, GetParam().buttons), GetParam().shift);
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndButtonsHeld, ShiftStates,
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
