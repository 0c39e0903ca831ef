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

#include "testkit/AccessibleView.h"
#include "testkit/Desktop.h"
#include "testkit/Frames.h"
#include "testkit/Game.h"
#include "testkit/GpuStack.h"
#include "testkit/InputChannel.h"
#include "testkit/Layout.h"
#include "testkit/Poll.h"
#include "testkit/Process.h"
#include "testkit/Readers.h"
#include "testkit/ScreenReader.h"
#include "testkit/Session.h"
#include "testkit/SessionBus.h"
#include "testkit/XDisplay.h"
