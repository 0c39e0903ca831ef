// ui: the program's description (the texts of --help and --version, its command and
// application id) and its entry routine, which builds the two windows and runs the
// message loop; main() hands both to the class library's process entry.
#pragma once

#include "platform/kit/ProgramEntry.h"

ProgramDescription DescribeProgram();

// The program's entry routine, called once the application object exists. Its result
// is the exit code.
int WinMain();
