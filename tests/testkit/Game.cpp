// End-to-end harness: the game on an X session.
#include "tests/testkit/Game.h"

#include <stdexcept>

#include "tests/testkit/Poll.h"

namespace e2e {

Game::Game(XSession& session, const GameOptions& options) : x_(session.X()) {
    ProcessOptions run;
    run.argv = {options.program};
    run.argv.insert(run.argv.end(), options.args.begin(), options.args.end());
    run.environment = session.ProgramEnvironment();
    run.environment.insert(run.environment.end(), options.environment.begin(),
                           options.environment.end());
    if (!options.outFolder.empty()) {
        run.stderrFile = options.outFolder + "/stderr.txt";
    }
    process_ = std::make_unique<Process>(run);
    const std::optional<WindowId> window = x_.WaitForWindow(kTitle, std::chrono::seconds(20));
    if (!window) {
        throw std::runtime_error("the game window did not appear; stderr: " + process_->Stderr());
    }
    window_ = *window;
    layout_ = GameLayout::Of(Design::Read(options.resourceDir + "/designs/Unit1.dfm"),
                             Geometry().height(), options.scale);
    // The window may stand still, all black, for a moment before its first picture:
    // it is ready once the sample view shows a picture (its first cell is not black;
    // what it shows is for the readers to judge).
    const bool ready = PollUntil(std::chrono::seconds(10), [&] {
        const std::optional<QImage> still = x_.WaitStill(window_, std::chrono::seconds(1));
        return still && SampleDrawn(*still);
    });
    if (!ready) {
        throw std::runtime_error("the game window did not settle on its first picture");
    }
}

bool Game::SampleDrawn(const QImage& shot) const {
    // The cells' middles, a pixel clear of their edges at a fractional scale.
    const QRect sample = layout_.sample.adjusted(1, 1, -1, -1);
    const int cell = sample.width() / 4 - 2;
    if (!shot.rect().contains(sample)) {
        return false;
    }
    auto black = [&](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if ((shot.pixel(x, y) & 0xFFFFFFU) != 0) {
                    return false;
                }
            }
        }
        return true;
    };
    return !black(QRect(sample.topLeft(), QSize(cell, cell)));
}

QImage Game::Still() {
    std::optional<QImage> still = x_.WaitStill(window_);
    if (!still) {
        throw std::runtime_error("the game window kept changing");
    }
    return *still;
}

QImage Game::Changed(const QImage& from) {
    std::optional<QImage> changed = x_.WaitChange(window_, from);
    if (!changed) {
        throw std::runtime_error("the game window did not change, or kept changing");
    }
    return *changed;
}

std::vector<QPoint> Game::MenuBarItems(const QImage& shot) {
    std::vector<QPoint> middles;
    for (const MenuBarItem& item : ReadMenuBar(shot.copy(layout_.menuBar))) {
        middles.emplace_back(item.Middle(), layout_.menuBar.center().y());
    }
    return middles;
}

void Game::ClickMenu(int index) {
    const std::vector<QPoint> items = MenuBarItems(Shot());
    if (index >= static_cast<int>(items.size())) {
        throw std::runtime_error("the menu bar shows " + std::to_string(items.size()) +
                                 " items, not " + std::to_string(index + 1));
    }
    ClickAt(items[static_cast<std::size_t>(index)]);
}

Cells Game::Board(const QImage& shot, const QImage& picture) const {
    return ReadBoard(shot, layout_.area.topLeft(), picture);
}

std::string Game::BoardProblems(const QImage& shot, const QImage& picture, bool whole) const {
    return e2e::BoardProblems(shot, layout_.area.topLeft(), picture, whole);
}

std::string Game::SampleProblems(const QImage& shot, const QImage& picture) const {
    return e2e::SampleProblems(shot, layout_.sample.topLeft(), picture);
}

TextFingerprint Game::Status(const QImage& shot) const {
    return ReadText(shot.copy(layout_.status));
}

}  // namespace e2e
