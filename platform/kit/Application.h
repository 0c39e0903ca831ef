// platform: the application object: it owns the windows, runs the message loop and
// shows the exceptions that reach it. The process entry creates it before the
// program's entry routine runs and destroys it, with its windows, afterwards. While it
// exists, the errors of handlers (platform/kit/Dispatch.h) go to its error box.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "platform/kit/Component.h"
#include "platform/kit/Dispatch.h"
#include "platform/kit/Exception.h"
#include "platform/kit/Form.h"

class QApplication;
class QTranslator;

class TApplication : public TComponent {
  public:
    // Opens the display. Without one, says so in one line on stderr and ends the
    // process with exit code 1. When a Qt application object exists already (as in
    // tests), uses that one. System colours are read from its palette from now on. The
    // windows draw with the CPU only (platform/native/RasterOnly.h).
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Gives every window the program's icon, from just after the main form's first
    // frame on.
    void Initialize();

    // Creates a form owned by this object. The reference is set before the form's
    // constructor runs, so the form can be reached through it during construction and
    // OnCreate. The first form created becomes the main form.
    template <class T>
    void CreateForm(T*& reference) {
        void* memory = ::operator new(sizeof(T));
        reference = static_cast<T*>(memory);
        T* form = nullptr;
        try {
            form = new (memory) T(this);
        } catch (...) {
            reference = nullptr;
            ::operator delete(memory);
            throw;
        }
        FormCreated(form);
    }

    // Shows the main form and runs the message loop until Terminate.
    void Run();
    // The code the message loop ended with: 0 when the program ended it (Terminate),
    // otherwise Qt's own, as when Qt 6.11's X11 platform ends the loop with a failure
    // because the connection to the server broke.
    int LoopExitCode() const { return loopExitCode_; }
    // Ends the message loop; from now on no event reaches a handler.
    void Terminate();
    bool Terminated() const { return ::Terminated(); }

    // Shows the exception's message in an error box titled with Title.
    void ShowException(const Exception& e);

    // The program's title in the task bar (the main form's icon name) and on its
    // message boxes; window captions are the forms' own.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    TForm* MainForm() const { return ApplicationMainForm(); }

  private:
    void FormCreated(TForm* form);

    std::unique_ptr<QApplication> ownApp_;
    std::unique_ptr<QTranslator> qtTexts_;  // Qt's own texts in the player's language
    std::string title_;
    int loopExitCode_ = 0;
    bool iconPending_ = false;  // Initialize asked for the program's icon
};

// The application object, set by the process entry for the length of the run.
extern TApplication* Application;

// Tests: replaces the error box of ShowException (nullptr restores it).
void SetErrorBoxHook(std::function<void(const std::string& title, const std::string& text)> hook);
