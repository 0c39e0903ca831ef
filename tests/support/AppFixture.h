// Test fixture: a fresh application object for each test, on the test's Qt
// application, with error boxes collected instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/Application.h"

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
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
        QCoreApplication::processEvents();
    }

    std::vector<std::string> errors;

  private:
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<TApplication> app_;
};
