// End-to-end harness: input on a display that takes none from outside (a headless
// Wayland compositor), through the input plugin loaded into the program
// (tests/e2e/input_plugin/): the test's end of the channel, commands appended to a file,
// each confirmed in <file>.done once carried out. The commands: menu <text>, item <text>,
// action <text>, button <text>, key <name>, press <x> <y>, and buffer <file>, which writes
// the window's last buffer to a file (see input_plugin/InputPlugin.cpp).
#pragma once

#include <chrono>
#include <string>

#include "tests/testkit/Process.h"

namespace e2e {

class InputChannel {
  public:
    // Starts an empty command file.
    explicit InputChannel(std::string commandFile);

    // What the program needs to load the plugin from `pluginDir` (the folder holding
    // generic/).
    Environment ProgramEnvironment(const std::string& pluginDir) const;
    // Hands a command to the plugin and waits until it has carried it out; false when
    // it has not within the limit.
    bool Send(const std::string& command,
              std::chrono::milliseconds limit = std::chrono::seconds(10));

  private:
    std::string file_;
};

}  // namespace e2e
