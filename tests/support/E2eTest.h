// The end-to-end tests' shared set-up: where the game and its resources are, a folder
// for each test's screenshots, and the pictures.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "testkit/Harness.h"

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

}  // namespace e2e
