// platform: the process entry. Answers --help and --version without a display; else
// creates the application object (which opens the display and takes Qt's own options
// such as -platform, -display and -style out of the arguments), refuses any argument
// left over, hands control to the program's entry routine, whose result is the exit
// code, and then destroys the application object with its windows.
#include <QGuiApplication>
#include <cstdio>
#include <string_view>

#include "Version.h"
#include "platform/Application.h"
#include "platform/Entry.h"

namespace {

void PrintHelp() {
    std::printf(
        "Usage: varrowin [option]\n"
        "%s %s: a sliding picture puzzle. Slide the tiles back into the picture with\n"
        "the mouse or the arrow keys.\n"
        "\n"
        "Options:\n"
        "  -h, --help     print this help and exit\n"
        "  --version      print the version and exit\n"
        "\n"
        "Qt's own options work as well, for example -platform wayland, -display :1\n"
        "or -style fusion. Home page: %s\n",
        ProductName, VersionText, HomePage);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--version") {
            std::printf("%s %s\n", ProductName, VersionText);
            return 0;
        }
    }
    // Picture pixels stay whole at every scale: a fractional scale from the desktop
    // (150 %) rounds to a whole one (2); an explicit QT_SCALE_FACTOR applies as it is.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Names the desktop entry, so that a Wayland shell ties the window to it and its icon.
    QGuiApplication::setDesktopFileName(AppId);
    TApplication application(argc, argv);
    if (argc > 1) {
        std::string_view arg = argv[1];
        std::fprintf(stderr, "varrowin: %s '%s' (see varrowin --help)\n",
                     arg.starts_with('-') ? "unknown option" : "unexpected argument", argv[1]);
        return 2;
    }
    Application = &application;
    return WinMain();
}
