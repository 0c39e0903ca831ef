// ui: the program's entry routine.
#include "ui/WinMain.h"

int WinMain() {
    return 0;
}
