// platform/kit: the process entry of a program built on the class library. The program's
// main() hands it the program's description and entry routine; it reads the command line,
// makes the application object and calls the routine, whose result is the exit code.
#pragma once

#include <string>

struct ProgramDescription {
    // The command's name, which begins its messages on stderr ("varrowin").
    std::string command;
    // The application id, which names the program's desktop entry.
    std::string applicationId;
    // What --help and --version print, each ending with a newline.
    std::string help;
    std::string versionLine;
};

// Answers --help and --version from the description and refuses, in one line on stderr
// with exit code 2, any argument that is neither the program's nor one of Qt's own
// options, before any display is opened. Otherwise creates the application object
// (which opens the display and takes Qt's options), calls entry and returns its
// result, once the application object and its windows are gone.
int RunProgram(int argc, char** argv, const ProgramDescription& program, int (*entry)());
