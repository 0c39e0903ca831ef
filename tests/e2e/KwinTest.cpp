// End-to-end on KDE Plasma's compositor: the game runs natively on kwin_wayland (virtual
// backend, QPainter compositing; the harness's Plasma desktop, started once for both
// cases), with Qt's own platform theme and with Plasma's (which brings the Breeze style),
// and maps no part of a GPU stack in either, though Plasma's theme tests for GL at
// start-up and Mesa's drivers are there. Its window shows its first frame, About opens
// and closes, and Exit ends it with exit code 0 (input through the input plugin). kwin's
// screen cannot be read here; the protocol log and the maps can.
#include <QLibraryInfo>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

using std::chrono::seconds;

struct ThemeCase {
    const char* name;
    // QT_QPA_PLATFORMTHEME; nullptr: Qt's own theme, the desktop not named to Qt
    // (XDG_CURRENT_DESKTOP unset), so that it takes no desktop's theme plugin.
    const char* platformTheme;
    // The plugins of the theme and its style that the game maps, by file name.
    std::vector<std::string> plugins;
};

void PrintTo(const ThemeCase& c, std::ostream* out) {
    *out << c.name;
}

class KwinTest : public testing::TestWithParam<ThemeCase> {
  protected:
    // kwin, started by the first case that runs and shared by the next; its logs in
    // out/kwin/kwin/.
    static Desktop& Kwin() {
        if (!kwin_) {
            const std::string logs = VARROWIN_E2E_OUT "/kwin";
            std::filesystem::remove_all(logs);
            std::filesystem::create_directories(logs);
            DesktopOptions options;
            options.logFolder = logs;
            options.program = VARROWIN_PROGRAM;
            kwin_ = Desktop::Start(DesktopKind::Plasma, options);
        }
        return *kwin_;
    }
    static void TearDownTestSuite() { kwin_.reset(); }

  private:
    static std::unique_ptr<Desktop> kwin_;
};

std::unique_ptr<Desktop> KwinTest::kwin_;

// Whether one of the mapped files ends in `name`.
bool Maps(const std::vector<std::string>& files, const std::string& name) {
    return std::any_of(files.begin(), files.end(), [&](const std::string& path) {
        return path.size() >= name.size() &&
               path.compare(path.size() - name.size(), name.size(), name) == 0;
    });
}

TEST_P(KwinTest, MapsNoGpuDriverAndEndsThroughExit) {
    const ThemeCase& theme = GetParam();
    const std::string unavailable = Desktop::Unavailable(DesktopKind::Plasma);
    if (!unavailable.empty()) {
        GTEST_SKIP() << "kwin not tested here: " << unavailable;
    }
    const std::string plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    for (const std::string& plugin : theme.plugins) {
        if (!std::filesystem::exists(std::filesystem::path(plugins) / plugin)) {
            GTEST_SKIP() << plugin << " is not installed for this Qt " << qVersion()
                         << " (Debian 12 ships Plasma's theme and Breeze for Qt 5 alone)";
        }
    }
    const std::string folder = TestFolder();
    Desktop& kwin = Kwin();
    InputChannel input(folder + "/commands.txt");

    ProcessOptions run = GameWithInput(kwin.ProgramEnvironment(), input);
    if (theme.platformTheme != nullptr) {
        run.environment.emplace_back("QT_QPA_PLATFORMTHEME", theme.platformTheme);
    } else {
        run.environment.emplace_back("XDG_CURRENT_DESKTOP", std::nullopt);
    }
    // WAYLAND_DEBUG logs the requests the game makes of the compositor, on stderr.
    run.environment.emplace_back("WAYLAND_DEBUG", "client");
    run.stderrFile = folder + "/stderr.txt";
    Process game(run);

    // The first frame: the game window has its title and has handed the compositor a
    // buffer.
    ASSERT_TRUE(PollUntil(Scaled(seconds(20)), [&] {
        const std::string log = ProtocolRequests(game.Stderr());
        return log.find(".set_title(\"Varrowin\")") != std::string::npos &&
               log.find(".attach(wl_buffer@") != std::string::npos;
    })) << "no frame of the game window";
    ASSERT_TRUE(input.Send("action About...", Scaled(seconds(10))));
    ASSERT_TRUE(input.Send("button OK", Scaled(seconds(10))));

    const std::vector<std::string> files = MappedFiles(game.Pid());
    for (const std::string& plugin : theme.plugins) {
        EXPECT_TRUE(Maps(files, plugin)) << "the game does not use " << plugin;
    }
    if (theme.platformTheme == nullptr) {
        std::vector<std::string> themes;
        std::copy_if(files.begin(), files.end(), std::back_inserter(themes),
                     [](const std::string& path) {
                         return path.find("/platformthemes/") != std::string::npos;
                     });
        EXPECT_EQ(JoinedLines(themes), "") << "the game took a desktop's theme";
    }
    // Drawn with the CPU alone. Qt's GL helper library comes with Plasma's theme and style,
    // which link it; it loads no driver by itself.
    std::vector<std::string> gpu = GpuStackObjects(game.Pid());
    if (!theme.plugins.empty()) {
        std::erase_if(gpu, [](const std::string& path) {
            return path.find("/libQt6OpenGL.so") != std::string::npos;
        });
    }
    EXPECT_EQ(JoinedLines(gpu), "");

    ASSERT_TRUE(input.Send("menu Exit", Scaled(seconds(10))));
    EXPECT_EQ(game.ExitWithin(Scaled(seconds(5))), 0) << "Exit on kwin";
}

INSTANTIATE_TEST_SUITE_P(
    Themes, KwinTest,
    testing::Values(ThemeCase{"QtsOwnTheme", nullptr, {}},
                    ThemeCase{"PlasmasThemeAndBreeze",
                              "kde",
                              {"platformthemes/KDEPlasmaPlatformTheme6.so", "styles/breeze6.so"}}),
    [](const testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
