// The process entry, through the real program: --help and --version answer without a
// display; any other argument is refused in one line on stderr with exit code 2, with
// or without a display, while Qt's own options stay Qt's; a display named on the command
// line that is not there is a failure to open a display (exit code 1, one line), not an
// unknown option; all in the language the environment chooses, English when it chooses
// none that is there.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"
#include "tests/testkit/Process.h"

namespace {

using e2e::Environment;

struct Result {
    std::optional<int> code;  // nullopt: it did not end within 20 s
    std::string out, err;
};

// No display at all: no X server, no Wayland compositor, no platform chosen; and no
// language chosen, whatever the machine running the test speaks.
const Environment NoDisplay = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                               {"QT_QPA_PLATFORM", ""},   {"LANGUAGE", std::nullopt},
                               {"LC_ALL", std::nullopt},  {"LC_MESSAGES", std::nullopt},
                               {"LANG", std::nullopt}};

// NoDisplay with the settings ("LC_ALL=en_US.UTF-8 LANGUAGE=de") added.
Environment NoDisplayWith(const std::string& settings) {
    Environment environment = NoDisplay;
    std::istringstream words(settings);
    for (std::string word; words >> word;) {
        const std::size_t equals = word.find('=');
        environment.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    return environment;
}

// Qt's offscreen platform, a display that is always there.
const Environment Offscreen = {
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "offscreen"}};

// Runs the program to its end with the arguments (split at spaces) in that environment.
Result Program(const Environment& environment, const std::string& args) {
    const ScratchFolder folder;
    e2e::ProcessOptions run;
    run.argv = {VARROWIN_PROGRAM};
    std::istringstream words(args);
    for (std::string word; words >> word;) {
        run.argv.push_back(word);
    }
    run.environment = environment;
    run.stdoutFile = folder.File("out.txt");
    run.stderrFile = folder.File("err.txt");
    const std::optional<int> code = e2e::RunToExit(run, std::chrono::seconds(20));
    return {code, e2e::ReadFile(run.stdoutFile), e2e::ReadFile(run.stderrFile)};
}

TEST(ProgramEntry, HelpAndVersionNeedNoDisplay) {
    const Result help = Program(NoDisplay, "--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("Usage: varrowin", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(Program(NoDisplay, "-h").out, help.out);

    const Result version = Program(NoDisplay, "--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "Varrowin 1.10\n");
    EXPECT_EQ(version.err, "");
}

TEST(ProgramEntry, AnythingElseIsRefusedInOneLineWithTwo) {
    struct Case {
        const char* args;
        const char* line;
    };
    const Case cases[] = {
        {"--bogus", "varrowin: unknown option '--bogus' (see varrowin --help)\n"},
        {"-x", "varrowin: unknown option '-x' (see varrowin --help)\n"},
        {"picture.bmp", "varrowin: unexpected argument 'picture.bmp' (see varrowin --help)\n"},
        // Qt takes its own options, with their values, out of the list first.
        {"-platform offscreen -style fusion --bogus",
         "varrowin: unknown option '--bogus' (see varrowin --help)\n"},
    };
    // With a display, and with none at all: the command line is read before any display
    // is opened.
    for (const Environment* environment : {&Offscreen, &NoDisplay}) {
        const char* with = environment == &Offscreen ? "offscreen" : "no display";
        for (const Case& c : cases) {
            const Result run = Program(*environment, c.args);
            EXPECT_EQ(run.code, 2) << with << ": " << c.args << ": " << run.err;
            EXPECT_EQ(run.out, "") << with << ": " << c.args;
            EXPECT_EQ(run.err, c.line) << with << ": " << c.args;
        }
    }
}

// -display names the X server to open: one that is not there is a failure to open a
// display, not an unknown option. (The end-to-end GameTest covers a run with no display
// at all.)
TEST(ProgramEntry, ADisplayThatIsNotThereIsAFailureToOpenADisplay) {
    const Result run = Program(NoDisplay, "-platform xcb -display :9999");
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("varrowin: cannot open a display", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

// The language as every program of the system chooses it: LANGUAGE's list first (each
// name falling back to its language alone, de_AT to de), unless the messages' locale is
// C, then LC_ALL over LC_MESSAGES over LANG; a locale that is not installed, a name that
// means nothing, or a malformed one gives English. The locale beneath LANGUAGE is the
// tests' own (en_US.UTF-8, in LOCPATH).
TEST(ProgramEntry, TheLanguageIsChosenByTheEnvironment) {
    const char* german = "varrowin: Unbekannte Option »--bogus« (siehe varrowin --help)\n";
    const char* english = "varrowin: unknown option '--bogus' (see varrowin --help)\n";
    struct Case {
        const char* env;
        const char* err;
    };
    const Case cases[] = {
        {"LC_ALL=en_US.UTF-8 LANGUAGE=de", german},
        {"LC_ALL=en_US.UTF-8 LANGUAGE=de_AT", german},
        {"LC_ALL=en_US.UTF-8 LANGUAGE=de_DE.UTF-8", german},
        {"LC_ALL=en_US.UTF-8 LANGUAGE=ja:de",
         "varrowin: 不明なオプション '--bogus' です (varrowin --help を参照)\n"},
        {"LC_ALL=en_US.UTF-8 LANGUAGE=tlh:xx_YY:fr",
         "varrowin : option inconnue « --bogus » (voir varrowin --help)\n"},
        {"LC_MESSAGES=en_US.UTF-8 LANGUAGE=pt_BR",
         "varrowin: opção desconhecida “--bogus” (veja varrowin --help)\n"},
        {"LANG=en_US.UTF-8 LANGUAGE=ru",
         "varrowin: неизвестный параметр «--bogus» (см. varrowin --help)\n"},
        // The C locale keeps the program's own texts whatever LANGUAGE says (on glibc 2.41
        // and later C.UTF-8 too); LC_ALL outranks LC_MESSAGES.
        {"LANGUAGE=de", english},
        {"LC_ALL=C LANGUAGE=de", english},
        {"LC_ALL=C LC_MESSAGES=en_US.UTF-8 LANGUAGE=de", english},
        // English first is English (the program has a catalogue of its English texts,
        // so the list stops there).
        {"LC_ALL=en_US.UTF-8 LANGUAGE=en", english},
        {"LC_ALL=en_US.UTF-8 LANGUAGE=en_GB:de", english},
        // No catalogue, no locale installed, nonsense.
        {"LC_ALL=en_US.UTF-8 LANGUAGE=sw", english},
        {"LANG=de_ZZ.UTF-8", english},
        {"LC_ALL=@@@ LANGUAGE=de", english},
        {"LC_ALL=en_US.UTF-8 LANGUAGE=::", english},
        {"LC_ALL=en_US.UTF-8 LANGUAGE=../../../de", english},
    };
    for (const Case& c : cases) {
        const Result run = Program(NoDisplayWith(c.env), "--bogus");
        EXPECT_EQ(run.code, 2) << c.env;
        EXPECT_EQ(run.err, c.err) << c.env;
    }
    // The help and the failure to open a display speak the language too.
    const Result help = Program(NoDisplayWith("LC_ALL=en_US.UTF-8 LANGUAGE=de"), "--help");
    EXPECT_EQ(help.out.rfind("Aufruf: varrowin [Option]\nVarrowin 1.10: ein Schiebepuzzle", 0), 0u)
        << help.out;
    const Result closed = Program(NoDisplayWith("LC_ALL=en_US.UTF-8 LANGUAGE=zh_CN"), "");
    EXPECT_EQ(closed.code, 1);
    EXPECT_EQ(closed.err.rfind("varrowin：无法打开显示：", 0), 0u) << closed.err;
}

}  // namespace
