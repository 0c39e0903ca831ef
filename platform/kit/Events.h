// platform/kit: the event signatures of the class library and the values they carry.
#pragma once

#include <functional>
#include <variant>

#include "platform/kit/Object.h"
#include "platform/kit/Set.h"
#include "platform/kit/VirtualKeys.h"

enum class TShiftFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftFlag>;
using enum TShiftFlag;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

// What a window's close does once its OnClose handler has run.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// A handler of any of the kinds above, as the window designs bind them by name.
using TEventHandler = std::variant<TNotifyEvent, TMouseEvent, TKeyEvent, TCloseEvent>;
