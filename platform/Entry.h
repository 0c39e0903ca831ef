// platform: what the program supplies to the process entry: its description, which
// the entry answers --help and --version with and names the program by, and its entry
// routine, which the entry calls once the application object exists.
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

// The program's description; the process entry asks for it before anything else.
ProgramDescription DescribeProgram();

// The program's entry routine. Its result is the exit code.
int WinMain();
