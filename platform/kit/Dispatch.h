// platform: how the class library runs the program's handlers. Every control, form and
// menu runs its handlers through CallHandler; the application object ends the dispatch
// when the program ends and supplies the sink its errors go to.
#pragma once

#include <functional>

#include "platform/kit/Exception.h"

// Runs a handler the way the message loop does: nothing once the program is ending,
// and any exception it raises is given to the error sink and swallowed (an Exception or
// a standard exception by its message, anything else by a general one).
void CallHandler(const std::function<void()>& call);

// Whether the program is ending: from then on no event reaches a handler.
bool Terminated();
void SetTerminated(bool terminated);

// Ends the program's run: sets Terminated and makes the message loop return.
void EndRun();

// Where the errors of handlers go (the application's error box); with none, they are
// swallowed unseen.
using ErrorSink = std::function<void(const Exception& error)>;
void SetErrorSink(ErrorSink sink);
