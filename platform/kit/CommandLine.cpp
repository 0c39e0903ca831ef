// platform: Qt's own command-line options, as Qt 6's application classes and its X11
// platform read them: each with one dash or two, those that take a value followed by it
// (or, for a few, joined to it by "=").
#include "platform/kit/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Followed by their value in the next argument.
constexpr std::array<std::string_view, 15> kWithValue = {"platform",
                                                         "platformpluginpath",
                                                         "platformtheme",
                                                         "plugin",
                                                         "qwindowgeometry",
                                                         "geometry",
                                                         "qwindowtitle",
                                                         "title",
                                                         "qwindowicon",
                                                         "icon",
                                                         "session",
                                                         "display",
                                                         "name",
                                                         "style",
                                                         "stylesheet"};
// On their own.
constexpr std::array<std::string_view, 6> kAlone = {"reverse", "widgetcount", "testability",
                                                    "sync",    "nograb",      "dograb"};
// With their value joined by "=".
constexpr std::array<std::string_view, 3> kJoined = {"qmljsdebugger", "style", "stylesheet"};

bool Among(std::string_view name, const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::optional<int> FirstArgumentNotQts(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!arg.starts_with('-')) {
            return i;
        }
        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        if (Among(name, kWithValue)) {
            ++i;  // its value, whatever it looks like
        } else if (Among(name, kAlone)) {
            continue;
        } else if (std::size_t equals = name.find('=');
                   equals == std::string_view::npos || !Among(name.substr(0, equals), kJoined)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string_view PlatformOption(int argc, const char* const* argv) {
    std::string_view platform;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with('-')) {
            break;
        }
        const std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        if (Among(name, kWithValue)) {
            if (name == "platform") {
                platform = argv[i + 1];
            }
            ++i;
        }
    }
    return platform;
}
