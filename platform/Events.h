// platform: the event signatures of the class library and the values they carry.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

class TObject {
  public:
    virtual ~TObject() = default;
};

// A set of flags, as small as the enum it is made of.
template <class E>
class TSet {
  public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) {
            bits_ |= Bit(e);
        }
    }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr TSet& operator<<(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSet& operator>>(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    friend constexpr bool operator==(TSet, TSet) = default;

  private:
    static constexpr std::uint32_t Bit(E e) { return 1u << static_cast<unsigned>(e); }
    std::uint32_t bits_ = 0;
};

enum class TShiftFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftFlag>;
using enum TShiftFlag;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

// What a window's close does once its OnClose handler has run.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

using WORD = std::uint16_t;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// A handler of any of the kinds above, as the window designs bind them by name.
using TEventHandler = std::variant<TNotifyEvent, TMouseEvent, TKeyEvent, TCloseEvent>;

// The virtual-key codes the keyboard events carry.
inline constexpr WORD VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D,
                      VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B,
                      VK_SPACE = 0x20, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                      VK_DOWN = 0x28, VK_DELETE = 0x2E, VK_F1 = 0x70;
// The code of a key that has none of its own (a letter such as ä, a dead key).
inline constexpr WORD VK_NONE = 0xFF;
