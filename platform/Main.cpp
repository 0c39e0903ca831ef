// platform: the process entry. Answers --help and --version without a display, with the
// texts the program describes itself by; else creates the application object (which
// opens the display and takes Qt's own options such as -platform, -display and -style out
// of the arguments), refuses any argument left over, hands control to the program's
// entry routine, whose result is the exit code, and then destroys the application object
// with its windows.
#include <QGuiApplication>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/Application.h"
#include "platform/Entry.h"

namespace {

// The program's own options: the exit code when one of them answers the run by itself.
std::optional<int> AnswerOptions(int argc, char** argv, const ProgramDescription& program) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(program.help.c_str(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::fputs(program.versionLine.c_str(), stdout);
            return 0;
        }
    }
    return std::nullopt;
}

// Any argument that neither the program nor Qt took: the exit code of refusing it.
std::optional<int> RefuseLeftOver(int argc, char** argv, const ProgramDescription& program) {
    if (argc <= 1) {
        return std::nullopt;
    }
    std::string_view arg = argv[1];
    std::fprintf(stderr, "%s: %s '%s' (see %s --help)\n", program.command.c_str(),
                 arg.starts_with('-') ? "unknown option" : "unexpected argument", argv[1],
                 program.command.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const ProgramDescription program = DescribeProgram();
    if (std::optional<int> answered = AnswerOptions(argc, argv, program)) {
        return *answered;
    }
    // Picture pixels stay whole at every scale: a fractional scale from the desktop
    // (150 %) rounds to a whole one (2); an explicit QT_SCALE_FACTOR applies as it is.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Names the desktop entry, so that a Wayland shell ties the window to it and its icon.
    QGuiApplication::setDesktopFileName(QString::fromStdString(program.applicationId));
    TApplication application(argc, argv);
    if (std::optional<int> refused = RefuseLeftOver(argc, argv, program)) {
        return *refused;
    }
    Application = &application;
    return WinMain();
}
