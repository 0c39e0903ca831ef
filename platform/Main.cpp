// platform: the process entry. Hands control to the program's entry routine.
#include "ui/WinMain.h"

int main() {
    return WinMain();
}
