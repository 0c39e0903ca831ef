// End-to-end harness: the game as a process on an X session, with its window found,
// its layout derived from its design and the window as shown, and the readers applied
// to its screenshots.
#pragma once

#include <QImage>
#include <QPoint>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/testkit/Layout.h"
#include "tests/testkit/Process.h"
#include "tests/testkit/Readers.h"
#include "tests/testkit/Session.h"

namespace e2e {

struct GameOptions {
    std::string program;      // the game's executable
    std::string resourceDir;  // resources/: the designs and pictures
    std::string outFolder;    // the game's stderr.txt goes here
    std::vector<std::string> args;
    Environment environment;  // on top of the session's
    double scale = 1;         // the device pixel ratio the window is expected at
};

class Game {
  public:
    // The window's title.
    static constexpr const char* kTitle = "Varrowin";

    // Starts the game and waits for its window to appear (20 s) and its first picture
    // to settle (10 s: the window still, its sample view's first cell drawn); throws
    // std::runtime_error when either does not happen (the game is then killed).
    Game(XSession& session, const GameOptions& options);

    Process& Program() { return *process_; }
    XDisplay& X() { return x_; }
    WindowId Window() const { return window_; }
    const GameLayout& Layout() const { return layout_; }
    // The window's place on the screen and its size.
    QRect Geometry() { return x_.Geometry(window_); }

    // The window now; the window once it has stopped changing (throws when it keeps
    // changing for 10 s).
    QImage Shot() { return x_.Grab(window_); }
    QImage Still();
    // The window once it has changed from `from` and stood still again (throws when it
    // does not change, or keeps changing, for 10 s).
    QImage Changed(const QImage& from);

    // A click of button 1 at a point of the window.
    void ClickAt(QPoint at) { x_.ClickAt(window_, at); }
    // The menu bar's items as the screenshot shows them, left to right; their middles
    // in window coordinates.
    std::vector<QPoint> MenuBarItems(const QImage& shot);
    // A click on the menu bar's item (0: the first), found in a fresh screenshot.
    void ClickMenu(int index);

    // The readers on a screenshot of this window.
    Cells Board(const QImage& shot, const QImage& picture) const;
    std::string BoardProblems(const QImage& shot, const QImage& picture, bool whole) const;
    std::string SampleProblems(const QImage& shot, const QImage& picture) const;
    TextFingerprint Status(const QImage& shot) const;

    // The exit code once the game has ended (at most `limit`; then it is killed and the
    // answer is nullopt).
    std::optional<int> ExitWithin(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return process_->ExitWithin(limit);
    }

  private:
    bool SampleDrawn(const QImage& shot) const;

    XDisplay& x_;
    std::unique_ptr<Process> process_;
    WindowId window_ = 0;
    GameLayout layout_;
};

}  // namespace e2e
