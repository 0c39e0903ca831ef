// End-to-end harness: the input plugin's command file.
#include "tests/testkit/InputChannel.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/testkit/Poll.h"

namespace e2e {

InputChannel::InputChannel(std::string commandFile) : file_(std::move(commandFile)) {
    std::ofstream(file_, std::ios::trunc).flush();
    // Confirmations left from an earlier run would otherwise answer this run's commands before
    // they are carried out.
    std::filesystem::remove(file_ + ".done");
}

Environment InputChannel::ProgramEnvironment(const std::string& pluginDir) const {
    return {{"QT_PLUGIN_PATH", pluginDir}, {"QT_QPA_GENERIC_PLUGINS", "varrowininput:" + file_}};
}

bool InputChannel::Send(const std::string& command, std::chrono::milliseconds limit) {
    // The temporary stream closes here, so the whole line is in the file before the wait begins.
    std::ofstream(file_, std::ios::app) << command << "\n";
    const std::string done = "done " + command;
    return PollUntil(limit, [&] {
        // Until the first confirmation the file may not exist; ReadFile then gives an empty text
        // and the poll goes on.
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
