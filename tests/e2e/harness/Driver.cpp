// End-to-end harness: the Wayland driver's command file.
#include "harness/Driver.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/Poll.h"

namespace e2e {

// Starts from an empty command file and removes the ".done" file of an earlier run, whose lines
// could otherwise answer a new command in Send at once.
Driver::Driver(std::string commandFile) : file_(std::move(commandFile)) {
    std::ofstream(file_, std::ios::trunc).flush();
    std::filesystem::remove(file_ + ".done");
}

Environment Driver::ProgramEnvironment(const std::string& pluginDir) const {
    return {{"QT_PLUGIN_PATH", pluginDir}, {"QT_QPA_GENERIC_PLUGINS", "varrowindriver:" + file_}};
}

bool Driver::Send(const std::string& command, std::chrono::milliseconds limit) {
    std::ofstream(file_, std::ios::app) << command << "\n";
    const std::string done = "done " + command;
    // Each poll rereads the replies from the start. Until the ".done" file exists ReadFile gives
    // an empty string, so the wait just goes on.
    return PollUntil(limit, [&] {
        std::istringstream lines(ReadFile(file_ + ".done"));
        for (std::string line; std::getline(lines, line);) {
            if (line == done) {
                return true;
            }
        }
        return false;
    });
}

}  // namespace e2e
