// platform: virtual-key codes and shift states of Qt's input events.
#include "platform/kit/Keys.h"

// Turns the keys, modifiers and mouse buttons of Qt's input events into virtual-key codes and
// shift-state sets. The two functions are independent and keep no state, so they can be called in
// any order. ShiftStateOf tests each flag separately, so held keys and buttons combine freely, and
// modifiers or buttons it does not test, such as Meta, leave no trace. VirtualKeyOf goes from the
// special case to the general: keypad keys first, then the ranges computed by arithmetic, then a
// table, and last VK_NONE.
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

WORD VirtualKeyOf(int qtKey, bool keypad) {
    // Keypad digits have codes apart from the digit row, so this test must precede the general
    // digit range below: 7 gives 0x60 + 7 = 0x67 on the keypad but 0x37 on the row.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<WORD>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
    }
    // These operators also stand in the table with their main-keyboard codes, so the keypad has to
    // be asked first: a keypad * is VK_MULTIPLY, any other * is '8'.
    if (keypad) {
        switch (qtKey) {
            case Qt::Key_Asterisk:
                return VK_MULTIPLY;
            case Qt::Key_Plus:
                return VK_ADD;
            case Qt::Key_Minus:
                return VK_SUBTRACT;
            case Qt::Key_Period:
                return VK_DECIMAL;
            case Qt::Key_Slash:
                return VK_DIVIDE;
            // Other keypad keys, such as Enter or the arrows, have no separate code and go on to
            // the table.
            default:
                break;
        }
    }
    // Qt names a letter key by its capital whether or not Shift is held, so a and A both give
    // 0x41.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<WORD>(qtKey);  // letters and digits share their ASCII codes
    }
    // Relies on both sides numbering the function keys without gaps: F12 is 0x70 + 11 = 0x7B, and
    // F24 ends at 0x87, below VK_NUMLOCK.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    }
    struct Pair {
        int qt;
        WORD vk;
    };
    // Qt reports the character a key produced, while a virtual-key code names the key itself, so
    // the shifted and unshifted characters of one key share a code: both ; and : give VK_OEM_1.
    // Each Qt key should appear once, as the search stops at the first match.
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
        {Qt::Key_Pause, VK_PAUSE},
        {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Print, VK_SNAPSHOT},
        {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Meta, VK_LWIN},
        {Qt::Key_Super_L, VK_LWIN},
        {Qt::Key_Super_R, VK_RWIN},
        {Qt::Key_Menu, VK_APPS},
        {Qt::Key_Sleep, VK_SLEEP},
        {Qt::Key_Asterisk, '8'},
        {Qt::Key_Plus, VK_OEM_PLUS},
        {Qt::Key_NumLock, VK_NUMLOCK},
        {Qt::Key_ScrollLock, VK_SCROLL},
        // The browser, media and launch keys.
        {Qt::Key_Back, VK_BROWSER_BACK},
        {Qt::Key_Forward, VK_BROWSER_FORWARD},
        {Qt::Key_Refresh, VK_BROWSER_REFRESH},
        {Qt::Key_Stop, VK_BROWSER_STOP},
        {Qt::Key_Search, VK_BROWSER_SEARCH},
        {Qt::Key_Favorites, VK_BROWSER_FAVORITES},
        {Qt::Key_HomePage, VK_BROWSER_HOME},
        {Qt::Key_VolumeMute, VK_VOLUME_MUTE},
        {Qt::Key_VolumeDown, VK_VOLUME_DOWN},
        {Qt::Key_VolumeUp, VK_VOLUME_UP},
        {Qt::Key_MediaNext, VK_MEDIA_NEXT_TRACK},
        {Qt::Key_MediaPrevious, VK_MEDIA_PREV_TRACK},
        {Qt::Key_MediaStop, VK_MEDIA_STOP},
        {Qt::Key_MediaPlay, VK_MEDIA_PLAY_PAUSE},
        {Qt::Key_MediaTogglePlayPause, VK_MEDIA_PLAY_PAUSE},
        {Qt::Key_LaunchMail, VK_LAUNCH_MAIL},
        {Qt::Key_LaunchMedia, VK_LAUNCH_MEDIA_SELECT},
        {Qt::Key_Launch0, VK_LAUNCH_APP1},
        {Qt::Key_Launch1, VK_LAUNCH_APP2},
        {Qt::Key_Semicolon, VK_OEM_1},
        {Qt::Key_Colon, VK_OEM_1},
        {Qt::Key_Equal, VK_OEM_PLUS},
        {Qt::Key_Comma, VK_OEM_COMMA},
        {Qt::Key_Less, VK_OEM_COMMA},
        {Qt::Key_Minus, VK_OEM_MINUS},
        {Qt::Key_Underscore, VK_OEM_MINUS},
        {Qt::Key_Period, VK_OEM_PERIOD},
        {Qt::Key_Greater, VK_OEM_PERIOD},
        {Qt::Key_Slash, VK_OEM_2},
        {Qt::Key_Question, VK_OEM_2},
        {Qt::Key_QuoteLeft, VK_OEM_3},
        {Qt::Key_AsciiTilde, VK_OEM_3},
        {Qt::Key_BracketLeft, VK_OEM_4},
        {Qt::Key_BraceLeft, VK_OEM_4},
        {Qt::Key_Backslash, VK_OEM_5},
        {Qt::Key_Bar, VK_OEM_5},
        {Qt::Key_BracketRight, VK_OEM_6},
        {Qt::Key_BraceRight, VK_OEM_6},
        {Qt::Key_Apostrophe, VK_OEM_7},
        {Qt::Key_QuoteDbl, VK_OEM_7},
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
    // A linear search, so the order of the rows matters only if a Qt key is listed twice.
    for (const Pair& p : table) {
        if (p.qt == qtKey) {
            return p.vk;
        }
    }
    // Every other key (letters beyond A to Z such as ä, é and ß, dead keys, keys Qt
    // does not know) is still a key press: it gets the code of keys without one.
    return VK_NONE;
}
