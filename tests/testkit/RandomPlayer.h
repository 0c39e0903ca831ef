// The soak's random player: random input into the real game window (presses anywhere in the
// window, double-clicks, every key with and without auto-repeat, Tab and Space, RESET,
// the solve button, every menu command, the sample double-click, About opened and
// closed), with the game's invariants checked after every input. Seeded: the same seed
// replays the same run. Used by the soak test and the soak benchmark; runs inside a
// running program (ProgramTest::Run or WinMain's message loop).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/Shuffle.h"
#include "graphics/Tiles.h"
#include "platform/kit/Application.h"
#include "platform/kit/Form.h"
#include "platform/kit/Keys.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace soak {

// The seed of the shuffles made during a soak, drawn from the soak's generator so that
// a run replays exactly.
inline std::mt19937& ShuffleSeeds() {
    static std::mt19937 seeds;
    return seeds;
}
inline std::uint32_t NextShuffleSeed() {
    return static_cast<std::uint32_t>(ShuffleSeeds()());
}

class RandomPlayer {
  public:
    // `completed` reads the window's lock flag.
    RandomPlayer(std::uint32_t seed, std::function<int()> completed)
        : random_(seed), completed_(std::move(completed)) {
        ShuffleSeeds().seed(seed);
        // Keys of every kind, keypad keys included: ASCII and Latin-1 characters, the
        // function, editing, browser and media keys, and the dead keys.
        for (int k = 0x20; k <= 0x7E; ++k) {
            AddKey(k, false);
        }
        for (int k = 0xA0; k <= 0xFF; ++k) {
            AddKey(k, false);
        }
        for (int k = Qt::Key_Escape; k <= Qt::Key_Direction_R; ++k) {
            AddKey(k, false);
        }
        for (int k = Qt::Key_Back; k <= Qt::Key_LaunchF; ++k) {
            AddKey(k, false);
        }
        for (int k = Qt::Key_Dead_Grave; k <= Qt::Key_Dead_Longsolidusoverlay; ++k) {
            AddKey(k, false);
        }
        for (int k = Qt::Key_F1; k <= Qt::Key_F24; ++k) {
            AddKey(k, false);
        }
        for (int k : {Qt::Key_0, Qt::Key_5, Qt::Key_9, Qt::Key_Asterisk, Qt::Key_Plus,
                      Qt::Key_Minus, Qt::Key_Period, Qt::Key_Slash}) {
            AddKey(k, true);
        }
    }
    RandomPlayer(const RandomPlayer&) = delete;
    RandomPlayer& operator=(const RandomPlayer&) = delete;

    // Makes one random input and returns its name; the checks follow with Check().
    std::string Step() {
        const int pick = Uniform(0, 99);
        if (pick < 30) {
            return PressArea();
        }
        if (pick < 38) {
            return PressWindow();
        }
        if (pick < 42) {
            return DoubleClick();
        }
        if (pick < 80) {
            return KeyStroke();
        }
        if (pick < 84) {
            return TabOrSpace();
        }
        return Command();
    }

    // The invariants, after any input. Returns "" when they hold, else what broke.
    std::string Check() {
        const core::Grid& board = Board;
        std::vector<int> seen(17, 0);
        for (int column = 0; column <= 5; ++column) {
            for (int row = 0; row <= 5; ++row) {
                const int v = board[column][row];
                const bool play = column >= 1 && column <= 4 && row >= 1 && row <= 4;
                if (!play && v != 0) {
                    return "border cell " + Cell(column, row) + " holds " + std::to_string(v);
                }
                if (play) {
                    if (v < 1 || v > 16 || seen[v]++ != 0) {
                        return "play cell " + Cell(column, row) + " holds " + std::to_string(v);
                    }
                }
            }
        }
        if (lockedBefore_ && !changedByCommand_ && board != boardBefore_) {
            return "a locked board changed by play";
        }
        for (int row = 1; row <= 4; ++row) {
            for (int column = 1; column <= 4; ++column) {
                if (!AreaCellOk(column, row)) {
                    return "play cell " + Cell(column, row) + " shows neither its tile nor " +
                           "the picture";
                }
                if (!SampleCellOk(column, row)) {
                    return "sample cell " + Cell(column, row) + " is not its solved tile";
                }
            }
        }
        if (Form1->Memo1->Lines()->Count() > TMemo::MaxLines) {
            return "the log holds " + std::to_string(Form1->Memo1->Lines()->Count()) + " lines";
        }
        return "";
    }

    // Runs `count` inputs with the checks; returns the first failure, naming the input.
    std::string Run(long count) {
        for (long i = 0; i < count; ++i) {
            Remember();
            const std::string input = Step();
            QCoreApplication::processEvents();
            if (Application->Terminated()) {
                return "input " + std::to_string(i) + " (" + input + ") ended the program";
            }
            const std::string broken = Check();
            if (!broken.empty()) {
                std::string report = "input " + std::to_string(i);
                report += " (" + input + "): ";
                report += broken;
                return report;
            }
        }
        return "";
    }

  private:
    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    static std::string Cell(int column, int row) {
        return std::to_string(column) + "," + std::to_string(row);
    }

    // F10 is left out: it puts the keyboard on the menu bar, where keys choose commands
    // (Exit among them), and the soak makes its commands itself.
    void AddKey(int qtKey, bool keypad) {
        if (qtKey != Qt::Key_F10) {
            keys_.push_back({qtKey, keypad});
        }
    }

    // Before an input: the board, which play must leave alone while it is locked.
    void Remember() {
        lockedBefore_ = completed_() != 0;
        boardBefore_ = Board;
        changedByCommand_ = false;
    }

    static void Send(QWidget* target, QEvent* event) {
        QApplication::sendEvent(target, event);
        delete event;
    }
    static void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        Send(target, new QMouseEvent(type, QPointF(at), QPointF(target->mapToGlobal(at)), button,
                                     held, Qt::NoModifier));
    }
    Qt::MouseButton Button() {
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        return buttons[Uniform(0, 2)];
    }

    std::string PressArea() {
        QWidget* area = Form1->IMG_area->Widget();
        const QPoint at(Uniform(-2, 129), Uniform(-2, 129));
        const Qt::MouseButton button = Button();
        Mouse(area, QEvent::MouseButtonPress, at, button);
        Mouse(area, QEvent::MouseButtonRelease, at, button);
        return "press on the play area at " + std::to_string(at.x()) + "," + std::to_string(at.y());
    }

    // A press anywhere in the client area, on whatever lies there, RESET included.
    std::string PressWindow() {
        QWidget* client = Form1->ClientWidget();
        const QPoint at(Uniform(0, client->width() - 1), Uniform(0, client->height() - 1));
        QWidget* target = client->childAt(at);
        if (target == nullptr) {
            target = client;
        }
        const QPoint local = target->mapFrom(client, at);
        const Qt::MouseButton button = Button();
        Mouse(target, QEvent::MouseButtonPress, local, button);
        Mouse(target, QEvent::MouseButtonRelease, local, button);
        if (target == Form1->SB_Reset->Widget()) {
            changedByCommand_ = true;
        }
        return "press in the window at " + std::to_string(at.x()) + "," + std::to_string(at.y());
    }

    std::string DoubleClick() {
        const bool sample = Uniform(0, 1) == 0;
        QWidget* target = sample ? Form1->IMG_samp->Widget() : Form1->IMG_area->Widget();
        const QPoint at(Uniform(0, 127), Uniform(0, 127));
        Mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        Mouse(target, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        Mouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        return std::string("double-click on the ") + (sample ? "sample view" : "play area");
    }

    static QWidget* KeyTarget() {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : Form1->Window();
    }

    std::string KeyStroke() {
        const auto& key =
            keys_[static_cast<std::size_t>(Uniform(0, static_cast<int>(keys_.size()) - 1))];
        const bool repeat = Uniform(0, 3) == 0;
        const Qt::KeyboardModifiers mods = key.keypad ? Qt::KeypadModifier : Qt::NoModifier;
        // Tab and Space are made on their own, where their effect is known.
        if (key.qt == Qt::Key_Tab || key.qt == Qt::Key_Backtab || key.qt == Qt::Key_Space) {
            return TabOrSpace();
        }
        const QString text = key.qt >= 0x20 && key.qt <= 0xFF ? QString(QChar(key.qt)) : QString();
        Send(KeyTarget(), new QKeyEvent(QEvent::KeyPress, key.qt, mods, text, repeat));
        Send(KeyTarget(), new QKeyEvent(QEvent::KeyRelease, key.qt, mods, text, repeat));
        return "key " + std::to_string(VirtualKeyOf(key.qt, key.keypad)) +
               (repeat ? " (repeat)" : "");
    }

    std::string TabOrSpace() {
        const int key = Uniform(0, 1) == 0 ? Qt::Key_Tab : Qt::Key_Space;
        QWidget* target = KeyTarget();
        if (key == Qt::Key_Space && target == Form1->Button1->Widget()) {
            changedByCommand_ = true;  // the solve button
        }
        const QString text = key == Qt::Key_Space ? QString(" ") : QString("\t");
        Send(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        Send(KeyTarget(), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
        return key == Qt::Key_Tab ? "Tab" : "Space";
    }

    std::string Command() {
        TMenuItem* items[] = {Form1->MM_Settings, Form1->Smooth1, Form1->Rapid1,  Form1->KeyNormal,
                              Form1->KeyReverse,  Form1->Image11, Form1->Image21, Form1->Image31,
                              Form1->Image41,     Form1->Image51};
        const int pick = Uniform(0, 13);
        if (pick < 10) {
            items[pick]->Click();
            return "menu " + items[pick]->Name();
        }
        if (pick == 10) {
            QTimer::singleShot(0, [] { Form2->Close(); });
            Form1->About1->Click();
            return "About";
        }
        changedByCommand_ = true;
        if (pick == 11) {
            static_cast<QPushButton*>(Form1->SB_Reset->Widget())->click();
            return "RESET";
        }
        static_cast<QPushButton*>(Form1->Button1->Widget())->click();
        return "the solve button";
    }

    // A play cell shows its tile (black for the empty cell), or that cell of the whole
    // picture, left there by a completion.
    bool AreaCellOk(int column, int row) const {
        const TBitmap* area = Form1->IMG_area->Picture();
        const int v = Board[column][row];
        const int x0 = (column - 1) * 32, y0 = (row - 1) * 32;
        bool tile = true, picture = true;
        for (int y = 0; y < 32 && (tile || picture); ++y) {
            const std::uint32_t* shown = area->ScanLine(y0 + y) + x0;
            const std::uint32_t* whole = PictureBmp->ScanLine(y0 + y) + x0;
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t expected =
                    v == core::BlankTile ? 0xFF000000u : TileBmp[v]->ScanLine(y)[x];
                tile = tile && shown[x] == expected;
                picture = picture && shown[x] == whole[x];
            }
        }
        return tile || picture;
    }

    bool SampleCellOk(int column, int row) const {
        const TBitmap* sample = Form1->IMG_samp->Picture();
        const int v = SampleBoard[column][row];
        const int x0 = (column - 1) * 32, y0 = (row - 1) * 32;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t expected =
                    v == core::BlankTile ? 0xFF000000u : TileBmp[v]->ScanLine(y)[x];
                if (sample->ScanLine(y0 + y)[x0 + x] != expected) {
                    return false;
                }
            }
        }
        return true;
    }

    struct Key {
        int qt;
        bool keypad;
    };
    std::mt19937 random_;
    std::function<int()> completed_;
    // Every shuffle while the inputs run takes the next seed of ShuffleSeeds().
    core::ScopedSeedSource shuffleSeeds_{&NextShuffleSeed};
    std::vector<Key> keys_;
    bool lockedBefore_ = false;
    core::Grid boardBefore_{};
    bool changedByCommand_ = false;  // RESET or the solve button may change the board
};

}  // namespace soak
