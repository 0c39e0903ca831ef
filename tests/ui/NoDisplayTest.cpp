// The program started without any display: one line on stderr, exit code 1, no crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(NoDisplay, SaysSoInOneLineAndExitsWithOne) {
    const std::string out = testing::TempDir() + "varrowin_nodisplay.out";
    const std::string err = testing::TempDir() + "varrowin_nodisplay.err";
    // An empty environment: no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM.
    const std::string command =
        std::string("env -i '") + VARROWIN_PROGRAM + "' >'" + out + "' 2>'" + err + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Read(out), "");
    std::string message = Read(err);
    EXPECT_EQ(message.rfind("varrowin: cannot open a display", 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
}

}  // namespace
