// ui: the process entry of the program: the class library's entry, given the program's
// description and its entry routine.
#include "platform/kit/Catalogue.h"
#include "platform/kit/ProgramEntry.h"
#include "ui/WinMain.h"

int main(int argc, char** argv) {
    // The player's language, for every text from the first one on (--help's).
    OpenCatalogues(CataloguesBesideProgram());
    return RunProgram(argc, argv, DescribeProgram(), WinMain);
}
