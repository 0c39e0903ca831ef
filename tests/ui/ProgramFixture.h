// Test fixture: runs the real program's entry routine in the test process, on a fresh
// application object, with the unit's start-of-program state restored first.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Shuffle.h"
#include "platform/Application.h"
#include "platform/Design.h"
#include "platform/Entry.h"
#include "tests/support/AppFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

// Reads the game window's private members, and sets the key mapping and the lock.
struct TForm1Inspector {
    static void SetKeyMode(TForm1& f, int v) { f.KeyMode = v; }
    static void SetCompleted(TForm1& f, int v) { f.Completed = v; }
    static int SmoothMode(const TForm1& f) { return f.SmoothMode; }
    static int PictureNo(const TForm1& f) { return f.PictureNo; }
    static int Completed(const TForm1& f) { return f.Completed; }
    static int KeyMode(const TForm1& f) { return f.KeyMode; }
    static const std::string& DoneText(const TForm1& f) { return f.DoneText; }
};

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
        core::SetDealSource(nullptr);  // a test that pinned the deal leaves it random
        core::SetSeedSource(nullptr);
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
};
