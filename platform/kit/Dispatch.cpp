// platform: the handler dispatch.
#include "platform/kit/Dispatch.h"

#include <QCoreApplication>
#include <exception>
#include <optional>
#include <utility>

#include "platform/kit/Catalogue.h"

namespace {
bool terminated = false;

ErrorSink& Sink() {
    static ErrorSink sink;
    return sink;
}
}  // namespace

bool Terminated() {
    return terminated;
}

void SetTerminated(bool value) {
    terminated = value;
}

void EndRun() {
    terminated = true;
    QCoreApplication::exit(0);
}

void SetErrorSink(ErrorSink sink) {
    Sink() = std::move(sink);
}

void CallHandler(const std::function<void()>& call) {
    if (terminated) {
        return;  // the program is ending: queued input is dropped
    }
    // No exception may cross Qt's event dispatch: every kind is shown the same way,
    // and the message loop goes on.
    std::optional<Exception> error;
    try {
        call();
    } catch (const Exception& e) {
        error = e;
    } catch (const std::exception& e) {
        error = Exception(e.what());
    } catch (...) {
        // TRANSLATORS: The error box's text for a fault that carries no message of its own.
        error = Exception(Translate("An unexpected error occurred"));
    }
    if (error && Sink()) {
        Sink()(*error);
    }
}
