// Test fixture: runs the real program's entry routine in the test process, on a fresh
// application object, with the unit's start-of-program state restored first.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Shuffle.h"
#include "platform/kit/Application.h"
#include "platform/loader/DesignLoader.h"
#include "tests/support/AppTest.h"
#include "tests/testkit/PlayStateProbe.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/WinMain.h"

// Whether the play area shows the whole of `picture` (by default the working picture),
// pixel for pixel; else names the first pixel that differs.
inline testing::AssertionResult AreaShowsTheWholePicture(const TBitmap* picture = nullptr) {
    const TBitmap* whole = picture != nullptr ? picture : PictureBmp.get();
    const TBitmap* area = Form1->IMG_area->Picture();
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            if (area->ScanLine(y)[x] != whole->ScanLine(y)[x]) {
                return testing::AssertionFailure()
                       << "the play area differs from the whole picture at " << x << "," << y;
            }
        }
    }
    return testing::AssertionSuccess();
}

class ProgramTest : public AppTest {
  protected:
    void SetUp() override {
        // The state the program starts in: the two empty bitmaps of the unit exist.
        if (!PictureBmp) {
            PictureBmp = std::make_unique<TBitmap>();
        }
        if (!BackBmp) {
            BackBmp = std::make_unique<TBitmap>();
        }
        AppTest::SetUp();
    }

    void TearDown() override {
        AppTest::TearDown();
        Form1 = nullptr;
        Form2 = nullptr;
    }

    // Pins the shuffle's seed source (nullptr: the clock) or its deal (nullptr: from the
    // seed) until the next call or the end of the test, which leaves both as they were.
    void PinSeed(core::SeedSource source) {
        seed_.reset();
        seed_.emplace(source);
    }
    void PinDeal(core::DealSource source) {
        deal_.reset();
        deal_.emplace(source);
    }

    // Runs WinMain; `whileRunning` runs once the game window is on the screen, and must
    // end the program.
    int Run(std::function<void()> whileRunning) {
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(Form1->Window()));
            whileRunning();
        });
        return WinMain();
    }

  private:
    std::optional<core::ScopedSeedSource> seed_;
    std::optional<core::ScopedDealSource> deal_;
};
