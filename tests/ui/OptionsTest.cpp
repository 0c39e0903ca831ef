// The program's command line: --help and --version answer without a display, any other
// argument is refused in one line on stderr with exit code 2, with or without a display,
// and Qt's own options stay Qt's; without a display the program says so in one line with
// exit code 1, no crash; all in the language the environment chooses, English when it
// chooses none that is there.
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

// The language as every program of the system chooses it: LANGUAGE's list first (each
// name falling back to its language alone, de_AT to de), unless the messages' locale is
// C, then LC_ALL over LC_MESSAGES over LANG; a locale that is not installed, a name that
// means nothing, or a malformed one gives English. The cases use C.UTF-8, which every
// Debian system has, as the locale beneath LANGUAGE, so they need no locale generated.
TEST(Options, TheLanguageIsChosenByTheEnvironment) {
    const char* german = "varrowin: Unbekannte Option »--bogus« (siehe varrowin --help)\n";
    const char* english = "varrowin: unknown option '--bogus' (see varrowin --help)\n";
    struct Case {
        const char* env;
        const char* err;
    };
    const Case cases[] = {
        {"LC_ALL=C.UTF-8 LANGUAGE=de", german},
        {"LC_ALL=C.UTF-8 LANGUAGE=de_AT", german},
        {"LC_ALL=C.UTF-8 LANGUAGE=de_DE.UTF-8", german},
        {"LC_ALL=C.UTF-8 LANGUAGE=ja:de",
         "varrowin: 不明なオプション '--bogus' です (varrowin --help を参照)\n"},
        {"LC_ALL=C.UTF-8 LANGUAGE=tlh:xx_YY:fr",
         "varrowin : option inconnue « --bogus » (voir varrowin --help)\n"},
        {"LC_MESSAGES=C.UTF-8 LANGUAGE=pt_BR",
         "varrowin: opção desconhecida “--bogus” (veja varrowin --help)\n"},
        {"LANG=C.UTF-8 LANGUAGE=ru",
         "varrowin: неизвестный параметр «--bogus» (см. varrowin --help)\n"},
        // The C locale keeps the program's own texts whatever LANGUAGE says; LC_ALL
        // outranks LC_MESSAGES.
        {"LANGUAGE=de", english},
        {"LC_ALL=C LANGUAGE=de", english},
        {"LC_ALL=C LC_MESSAGES=C.UTF-8 LANGUAGE=de", english},
        // English first is English (the program has a catalogue of its English texts,
        // so the list stops there).
        {"LC_ALL=C.UTF-8 LANGUAGE=en", english},
        {"LC_ALL=C.UTF-8 LANGUAGE=en_GB:de", english},
        // No catalogue, no locale installed, nonsense.
        {"LC_ALL=C.UTF-8 LANGUAGE=sw", english},
        {"LANG=de_ZZ.UTF-8", english},
        {"LC_ALL=@@@ LANGUAGE=de", english},
        {"LC_ALL=C.UTF-8 LANGUAGE=::", english},
        {"LC_ALL=C.UTF-8 LANGUAGE=../../../de", english},
    };
    for (const Case& c : cases) {
        Result run = Program(c.env, "--bogus");
        EXPECT_EQ(run.code, 2) << c.env;
        EXPECT_EQ(run.err, c.err) << c.env;
    }
    // The help and the failure to open a display speak the language too.
    Result help = Program("LC_ALL=C.UTF-8 LANGUAGE=de", "--help");
    EXPECT_EQ(help.out.rfind("Aufruf: varrowin [Option]\nVarrowin 1.10: ein Schiebepuzzle", 0), 0u)
        << help.out;
    Result closed = Program("LC_ALL=C.UTF-8 LANGUAGE=zh_CN", "");
    EXPECT_EQ(closed.code, 1);
    EXPECT_EQ(closed.err.rfind("varrowin：无法打开显示：", 0), 0u) << closed.err;
}

}  // namespace
