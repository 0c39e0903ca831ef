// Qt's own command-line options told apart from the program's arguments without a
// display: which argument, if any, is not Qt's, and which platform -platform names.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/kit/CommandLine.h"

namespace {

std::optional<int> NotQts(std::vector<const char*> args) {
    args.insert(args.begin(), "varrowin");
    return FirstArgumentNotQts(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, QtsOptionsWithTheirValuesAreQts) {
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"-platform", "xcb"},
        {"--platform", "wayland"},
        {"-display", ":1", "-style", "fusion"},
        {"-style=fusion", "-stylesheet=game.qss"},
        {"-reverse", "-qwindowgeometry", "200x400+10+10"},
        {"-qwindowtitle", "--bogus"},  // a value, however it looks
        {"-qmljsdebugger=port:1234"},
        {"-platform"},  // a value left out is Qt's to mind
    };
    for (const auto& args : cases) {
        std::string line;
        for (const char* arg : args) {
            line += std::string(arg) + " ";
        }
        EXPECT_EQ(NotQts(args), std::nullopt) << line;
    }
}

TEST(CommandLine, TheFirstArgumentNotQtsIsFound) {
    struct Case {
        std::vector<const char*> args;
        int index;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, 1},
        {{"-x"}, 1},
        {{"picture.bmp"}, 1},
        {{"-"}, 1},
        {{"--"}, 1},
        {{"-platform", "offscreen", "-style", "fusion", "--bogus"}, 5},
        {{"-style=fusion", "-display=:1"}, 2},  // -display takes its value apart
        {{"-reverse", "game", "--bogus"}, 2},
        {{"-platformx", "xcb"}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotQts(c.args), c.index) << c.args[0];
    }
}

TEST(CommandLine, ThePlatformOptionsValueIsRead) {
    struct Case {
        std::vector<const char*> args;
        const char* platform;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"-platform", "wayland"}, "wayland"},
        {{"--platform", "xcb"}, "xcb"},
        {{"-style", "-platform", "-platform", "xcb"}, "xcb"},       // -style's value first
        {{"-platform", "xcb", "-platform", "wayland"}, "wayland"},  // the last wins
        {{"-platform"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "varrowin");
        EXPECT_EQ(PlatformOption(static_cast<int>(args.size()), args.data()), c.platform)
            << args.size();
    }
}

}  // namespace
