// ui: the program's entry routine, declared by the platform: builds the two windows
// and runs the message loop.
#include "platform/Entry.h"

#include "platform/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

int WinMain() {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
        return 1;  // a start that failed is no success
    }
    return 0;
}
