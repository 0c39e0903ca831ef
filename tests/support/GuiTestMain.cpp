// Test entry for tests that run real widgets: the Qt application exists before any
// test starts and lives until the last one ends, and system colours come from its
// palette, as in the program. Frames are not paced to the screen: a test draws as fast
// as it can.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/kit/FramePacing.h"
#include "platform/kit/Palette.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    UsePaletteForSystemColors();
    const ScopedFramePacing unpaced(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
