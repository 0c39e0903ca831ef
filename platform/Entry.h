// platform: the program's entry routine, which the program supplies and the process
// entry calls once the application object exists. Its result is the exit code.
#pragma once

int WinMain();
