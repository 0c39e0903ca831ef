// ui: the program's entry routine; its result is the process exit code.
#pragma once

int WinMain();
