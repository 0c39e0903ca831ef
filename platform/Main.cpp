// platform: the process entry. Creates the application object (which opens the
// display), hands control to the program's entry routine, whose result is the exit
// code, and then destroys the application object with its windows.
#include "platform/Application.h"
#include "platform/Entry.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application = &application;
    return WinMain();
}
