// Test fixture: runs the real program's entry routine in the test process, with the
// unit's start-of-program state restored first and error boxes collected.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Design.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/WinMain.h"

// Reads the game window's private members.
struct TForm1Inspector {
    static int SmoothMode(const TForm1& f) { return f.SmoothMode; }
    static int PictureNo(const TForm1& f) { return f.PictureNo; }
    static int Completed(const TForm1& f) { return f.Completed; }
    static int KeyMode(const TForm1& f) { return f.KeyMode; }
    static const std::string& DoneText(const TForm1& f) { return f.DoneText; }
};

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The state the program starts in: the two empty bitmaps of the unit exist.
        if (!PictureBmp) {
            PictureBmp = std::make_unique<TBitmap>();
        }
        if (!BackBmp) {
            BackBmp = std::make_unique<TBitmap>();
        }
        app_ = std::make_unique<TApplication>(argc_, argv_);
        Application = app_.get();
        SetErrorBoxHook([this](const std::string& title, const std::string& text) {
            errors.push_back(title + ": " + text);
        });
    }

    void TearDown() override {
        SetErrorBoxHook(nullptr);
        app_.reset();
        Application = nullptr;
        Form1 = nullptr;
        Form2 = nullptr;
        QCoreApplication::processEvents();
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

    std::vector<std::string> errors;

  private:
    int argc_ = 1;
    char name_[9] = "varrowin";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<TApplication> app_;
};
