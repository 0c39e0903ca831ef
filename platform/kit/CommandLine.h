// platform: the command line told apart the way Qt reads it, without opening a display:
// Qt's own options (-platform, -display, -style ... with their values), which the
// application object takes, and everything else, which is the program's.
#pragma once

#include <optional>
#include <string_view>

// The index in argv of the first argument after the command's name that is neither one
// of Qt's own options nor the value of one; none when Qt takes them all.
std::optional<int> FirstArgumentNotQts(int argc, const char* const* argv);

// The value of Qt's -platform option (or --platform), the last one given; empty without
// one.
std::string_view PlatformOption(int argc, const char* const* argv);
