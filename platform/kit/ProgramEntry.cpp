// platform/kit: the process entry. Reads the command line before anything else: --help and
// --version answer with the texts the program describes itself by, and any argument
// that is not one of Qt's own options is refused in one line with exit code 2, before
// any display is opened, so that a script or a terminal without a display learns of it.
// Then creates the application object (which opens the display and takes Qt's options
// such as -platform, -display and -style out of the arguments), hands control to the
// program's entry routine, whose result is the exit code (or, when that is 0, the code
// Qt ended the message loop with), and then destroys the application object with its
// windows.
#include "platform/kit/ProgramEntry.h"

#include <QGuiApplication>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kit/Application.h"
#include "platform/kit/Catalogue.h"
#include "platform/kit/CommandLine.h"
#include "platform/native/ScalePolicy.h"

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

// Refuses an argument that is not the program's or Qt's: the exit code.
int Refuse(std::string_view arg, const ProgramDescription& program) {
    const std::string shown(arg);
    const std::string message =
        arg.starts_with('-')
            // TRANSLATORS: The one line on stderr for an option the program does not know:
            // %1$s is the command ("varrowin"), %2$s the option as it was given.
            ? Fill(Translate("%1$s: unknown option '%2$s' (see %1$s --help)"),
                   program.command.c_str(), shown.c_str())
            // TRANSLATORS: The one line on stderr for an argument that is not an option:
            // %1$s is the command ("varrowin"), %2$s the argument as it was given.
            : Fill(Translate("%1$s: unexpected argument '%2$s' (see %1$s --help)"),
                   program.command.c_str(), shown.c_str());
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramDescription& program, int (*entry)()) {
    if (std::optional<int> answered = AnswerOptions(argc, argv, program)) {
        return *answered;
    }
    if (std::optional<int> other = FirstArgumentNotQts(argc, argv)) {
        return Refuse(argv[*other], program);
    }
    // Picture pixels stay whole at every scale: on X11 a fractional scale from the desktop
    // (150 %) rounds to a whole one (2); on Wayland, where the compositor offers a
    // fractional scale, the window is drawn at exactly that scale; an explicit
    // QT_SCALE_FACTOR applies as it is.
    ChooseScalePolicy(PlatformOption(argc, argv));
    // Names the desktop entry, so that a Wayland shell ties the window to it and its icon.
    QGuiApplication::setDesktopFileName(QString::fromStdString(program.applicationId));
    TApplication application(argc, argv);
    // An option of Qt's that this platform's Qt did not take (-display on Wayland).
    if (argc > 1) {
        return Refuse(argv[1], program);
    }
    Application = &application;
    const int code = entry();
    // A message loop that Qt ended with a failure (the display server went away) is
    // the program's failure too, whatever the entry routine made of the loop's end.
    return code != 0 ? code : application.LoopExitCode();
}
