// The end-to-end tests' shared set-up: where the game and its resources are, a folder
// for each test's screenshots, the pictures, and the names a screen reader hears for the
// cells. For the end-to-end test binaries alone (varrowin_e2e_test in this folder's
// CMakeLists.txt), which give it the game's and the output folder's paths.
#pragma once

#if !defined(VARROWIN_PROGRAM) || !defined(VARROWIN_E2E_OUT)
#error "tests/e2e/E2eTest.h is for the end-to-end test binaries (varrowin_e2e_test)"
#endif

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/testkit/Harness.h"

namespace e2e {

// out/<area>/<suite>.<test>/, made afresh for the running test.
inline std::string TestFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    const std::filesystem::path folder = std::filesystem::path(VARROWIN_E2E_OUT) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

inline GameOptions GameIn(const std::string& folder) {
    GameOptions o;
    o.program = VARROWIN_PROGRAM;
    o.resourceDir = VARROWIN_RESOURCE_DIR;
    o.outFolder = folder;
    return o;
}

// The game started in `environment` with the input plugin, which takes its input from
// `input`; the caller adds its own variables and files.
inline ProcessOptions GameWithInput(Environment environment, const InputChannel& input) {
    ProcessOptions run;
    run.argv = {VARROWIN_PROGRAM};
    run.environment = std::move(environment);
    for (auto& change : input.ProgramEnvironment(VARROWIN_E2E_PLUGINS)) {
        run.environment.push_back(change);
    }
    return run;
}

inline QImage Picture(int number) {
    return LoadPicture(VARROWIN_RESOURCE_DIR, number);
}

inline Design GameDesign() {
    return Design::Read(VARROWIN_RESOURCE_DIR "/designs/Unit1.dfm");
}

inline Design AboutDesign() {
    return Design::Read(VARROWIN_RESOURCE_DIR "/designs/Unit2.dfm");
}

// Keeps a screenshot for a person to look at.
inline void Keep(const QImage& image, const std::string& folder, const std::string& name) {
    image.save(QString::fromStdString(folder + "/" + name));
}

// The name of cell `index` (reading order) of a board read from the screen, as a
// screen reader hears it: "Tile 7, row 2, column 3", and "Empty cell, row 4, column 4"
// for the black cell and for the last cell of the whole picture (the solved board's empty
// cell). Written here, not taken from the game, so that a wrong name fails.
inline std::string CellName(const Cells& cells, int index) {
    const int shown = cells.at(static_cast<std::size_t>(index));
    const std::string place =
        ", row " + std::to_string(index / 4 + 1) + ", column " + std::to_string(index % 4 + 1);
    if (shown == kBlack || shown == kLastOfPicture) {
        return "Empty cell" + place;
    }
    return "Tile " + std::to_string(shown) + place;
}

// The board's names in reading order.
inline std::vector<std::string> CellNames(const Cells& cells) {
    std::vector<std::string> names;
    names.reserve(cells.size());
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        names.push_back(CellName(cells, i));
    }
    return names;
}

}  // namespace e2e
