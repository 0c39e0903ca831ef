// The program's command line: --help and --version answer without a display, any other
// argument is refused in one line on stderr with exit code 2, with or without a display,
// and Qt's own options stay Qt's; without a display the program says so in one line with
// exit code 1, no crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Result {
    int code;
    std::string out, err;
};

// Runs the program with the arguments and environment given, in an otherwise empty
// environment (no display at all).
Result Program(const std::string& env, const std::string& args) {
    const ScratchFolder folder;
    const std::string out = folder.File("out.txt");
    const std::string err = folder.File("err.txt");
    const std::string command = "env -i " + env + " '" + VARROWIN_PROGRAM + "' " + args + " >'" +
                                out + "' 2>'" + err + "' </dev/null";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal: " << args;
    return {WEXITSTATUS(status), Read(out), Read(err)};
}

TEST(Options, HelpAndVersionNeedNoDisplay) {
    Result help = Program("", "--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("Usage: varrowin", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(Program("", "-h").out, help.out);

    Result version = Program("", "--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "Varrowin 1.10\n");
    EXPECT_EQ(version.err, "");
}

TEST(Options, AnythingElseIsRefusedInOneLineWithTwo) {
    struct Case {
        const char* args;
        const char* named;
    };
    const Case cases[] = {
        {"--bogus", "'--bogus'"},
        {"-x", "'-x'"},
        {"picture.bmp", "'picture.bmp'"},
        // Qt takes its own options, with their values, out of the list first.
        {"-platform offscreen -style fusion --bogus", "'--bogus'"},
    };
    // With a display (Qt's offscreen one), and with none at all: no DISPLAY, no
    // WAYLAND_DISPLAY, no QT_QPA_PLATFORM. The command line is read before any display
    // is opened.
    for (const char* env : {"QT_QPA_PLATFORM=offscreen", ""}) {
        for (const Case& c : cases) {
            Result run = Program(env, c.args);
            EXPECT_EQ(run.code, 2) << env << " " << c.args << ": " << run.err;
            EXPECT_EQ(run.out, "") << env << " " << c.args;
            EXPECT_NE(run.err.find(c.named), std::string::npos)
                << env << " " << c.args << ": " << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1)
                << env << " " << c.args << ": " << run.err;
        }
    }
}

TEST(Options, WithoutADisplayTheProgramSaysSoInOneLineAndExitsWithOne) {
    struct Case {
        const char* env;
        const char* args;
    };
    const Case cases[] = {
        // An empty environment: no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM.
        {"", ""},
        // -display names the X server to open: a server that is not there is a failure
        // to open a display, not an unknown option.
        {"", "-platform xcb -display :9999"},
    };
    for (const Case& c : cases) {
        Result run = Program(c.env, c.args);
        EXPECT_EQ(run.code, 1) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.err.rfind("varrowin: cannot open a display", 0), 0u)
            << c.args << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.args << ": " << run.err;
    }
}

}  // namespace
