// The end-to-end harness: the real program on a private display, driven as a person
// drives it and checked from screenshots. One header for tests and benchmarks:
//   Process.h   child processes, their exit codes, the shared objects they map
//   Session.h   a private Xvfb (optionally with openbox) or weston headless
//   Desktop.h   GNOME's shell, kwin, sway or xfwm4, headless, with their own buses
//   XDisplay.h  windows, properties, screenshots, XTEST input, window-manager messages
//   Layout.h    the windows' geometry from their designs
//   Readers.h   the board, menus and status bar read from screenshots
//   SessionBus.h    a private session bus, for programs that publish to assistive tools
//   AccessibleView.h  what a program publishes there: windows' names, status text, cells
//   ScreenReader.h  Orca on an X session, its speech written down
//   Frames.h    frame timing through DAMAGE, and statistics
//   Game.h      the game on an X session
//   InputChannel.h  input on Wayland through the input plugin in the program
//   Poll.h      waits that poll
#pragma once

#include "tests/testkit/AccessibleView.h"
#include "tests/testkit/Desktop.h"
#include "tests/testkit/Frames.h"
#include "tests/testkit/Game.h"
#include "tests/testkit/GpuStack.h"
#include "tests/testkit/InputChannel.h"
#include "tests/testkit/Layout.h"
#include "tests/testkit/Poll.h"
#include "tests/testkit/Process.h"
#include "tests/testkit/Readers.h"
#include "tests/testkit/ScreenReader.h"
#include "tests/testkit/Session.h"
#include "tests/testkit/SessionBus.h"
#include "tests/testkit/XDisplay.h"
