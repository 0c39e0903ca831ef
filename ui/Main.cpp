// ui: the process entry of the program: the class library's entry, given the program's
// description and its entry routine.
#include "platform/kit/ProgramEntry.h"
#include "ui/WinMain.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, DescribeProgram(), WinMain);
}
