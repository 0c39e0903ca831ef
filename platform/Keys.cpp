// platform: virtual-key codes and shift states of Qt's input events.
#include "platform/Keys.h"

// Each modifier and button adds its own flag, so Ctrl with the left button held gives ssCtrl and
// ssLeft. ssDouble is never set here, since neither argument tells of a double click; modifiers
// other than these three are dropped.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s;
    if (modifiers & Qt::ShiftModifier) {
        s << ssShift;
    }
    if (modifiers & Qt::ControlModifier) {
        s << ssCtrl;
    }
    if (modifiers & Qt::AltModifier) {
        s << ssAlt;
    }
    if (buttons & Qt::LeftButton) {
        s << ssLeft;
    }
    if (buttons & Qt::RightButton) {
        s << ssRight;
    }
    if (buttons & Qt::MiddleButton) {
        s << ssMiddle;
    }
    return s;
}

// Goes from the special cases to the general one: keypad keys, letters and digits, function keys,
// the table, and last VK_NONE. The keypad must come first because Qt gives its digits and signs
// the same key values as the main block, and only the flag tells them apart.
WORD VirtualKeyOf(int qtKey, bool keypad) {
    // The keypad's 7 gives 0x60 + 7 = 0x67, while the 7 of the main block gives 0x37 further down.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<WORD>(0x60 + (qtKey - Qt::Key_0));  // VK_NUMPAD0..9
    }
    if (keypad) {
        switch (qtKey) {
            case Qt::Key_Asterisk:
                return 0x6A;
            case Qt::Key_Plus:
                return 0x6B;
            case Qt::Key_Minus:
                return 0x6D;
            case Qt::Key_Period:
                return 0x6E;
            case Qt::Key_Slash:
                return 0x6F;
            // Other keypad keys, such as Enter or the arrows, go on to the tests below and get the
            // same codes as their twins in the main block.
            default:
                break;
        }
    }
    // Qt's letter values are those of the capitals whether or not Shift is held, so the A key
    // always gives 0x41.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<WORD>(qtKey);  // letters and digits share their ASCII codes
    }
    // Both ranges run without gaps, so the distance from F1 carries over: F5 gives 0x70 + 4 =
    // 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    }
    struct Pair {
        int qt;
        WORD vk;
    };
    // Qt names a key by the character it produces, while a virtual key stands for the key itself.
    // Hence the pairs with one code, such as semicolon and colon, which share a key on a US
    // layout. The asterisk and plus here are those of the main block, as the keypad's have
    // returned above.
    static constexpr Pair table[] = {
        {Qt::Key_Clear, VK_CLEAR},  // the keypad's 5 with NumLock off
        {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_Alt, VK_MENU},
        {Qt::Key_AltGr, VK_MENU},  // the right Alt key
        {Qt::Key_Pause, 0x13},
        {Qt::Key_CapsLock, 0x14},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, 0x21},
        {Qt::Key_PageDown, 0x22},
        {Qt::Key_End, 0x23},
        {Qt::Key_Home, 0x24},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Print, 0x2C},
        {Qt::Key_Insert, 0x2D},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Meta, 0x5B},
        {Qt::Key_Super_L, 0x5B},
        {Qt::Key_Super_R, 0x5C},
        {Qt::Key_Menu, 0x5D},
        {Qt::Key_Sleep, 0x5F},
        {Qt::Key_Asterisk, '8'},
        {Qt::Key_Plus, 0xBB},
        {Qt::Key_NumLock, 0x90},
        {Qt::Key_ScrollLock, 0x91},
        // The browser, media and launch keys.
        {Qt::Key_Back, 0xA6},
        {Qt::Key_Forward, 0xA7},
        {Qt::Key_Refresh, 0xA8},
        {Qt::Key_Stop, 0xA9},
        {Qt::Key_Search, 0xAA},
        {Qt::Key_Favorites, 0xAB},
        {Qt::Key_HomePage, 0xAC},
        {Qt::Key_VolumeMute, 0xAD},
        {Qt::Key_VolumeDown, 0xAE},
        {Qt::Key_VolumeUp, 0xAF},
        {Qt::Key_MediaNext, 0xB0},
        {Qt::Key_MediaPrevious, 0xB1},
        {Qt::Key_MediaStop, 0xB2},
        {Qt::Key_MediaPlay, 0xB3},
        {Qt::Key_MediaTogglePlayPause, 0xB3},
        {Qt::Key_LaunchMail, 0xB4},
        {Qt::Key_LaunchMedia, 0xB5},
        {Qt::Key_Launch0, 0xB6},
        {Qt::Key_Launch1, 0xB7},
        {Qt::Key_Semicolon, 0xBA},
        {Qt::Key_Colon, 0xBA},
        {Qt::Key_Equal, 0xBB},
        {Qt::Key_Comma, 0xBC},
        {Qt::Key_Less, 0xBC},
        {Qt::Key_Minus, 0xBD},
        {Qt::Key_Underscore, 0xBD},
        {Qt::Key_Period, 0xBE},
        {Qt::Key_Greater, 0xBE},
        {Qt::Key_Slash, 0xBF},
        {Qt::Key_Question, 0xBF},
        {Qt::Key_QuoteLeft, 0xC0},
        {Qt::Key_AsciiTilde, 0xC0},
        {Qt::Key_BracketLeft, 0xDB},
        {Qt::Key_BraceLeft, 0xDB},
        {Qt::Key_Backslash, 0xDC},
        {Qt::Key_Bar, 0xDC},
        {Qt::Key_BracketRight, 0xDD},
        {Qt::Key_BraceRight, 0xDD},
        {Qt::Key_Apostrophe, 0xDE},
        {Qt::Key_QuoteDbl, 0xDE},
        // The shifted digit row, as on a US layout.
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
    };
    // No Qt key is listed twice, so the order of the entries does not affect the result. A new
    // entry for a letter, a digit or F1 to F24 would never be reached, since those return earlier.
    for (const Pair& p : table) {
        if (p.qt == qtKey) {
            return p.vk;
        }
    }
    // Every other key (letters beyond A to Z such as ä, é and ß, dead keys, keys Qt
    // does not know) is still a key press: it gets the code of keys without one.
    return VK_NONE;
}
