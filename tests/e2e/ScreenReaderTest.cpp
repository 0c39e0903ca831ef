// End-to-end with Orca: what a player who listens instead of looking hears. Each case
// starts its own X server, session bus, speech-dispatcher, Orca and game, does what a
// player does (keys, Orca's own commands, a press through the cell's action), and checks
// the lines Orca spoke, one per utterance, against what the board on the screen shows.
// The lines expected are Orca 43's; both sides are compared normalised (Normalised), in
// the form Orca's releases share.
#include <algorithm>
#include <functional>
#include <queue>
#include <unordered_map>

#include "tests/e2e/E2eTest.h"
#include "tests/support/TestLocale.h"
#include "tests/testkit/ScreenReader.h"

namespace e2e {
namespace {

using std::chrono::seconds;
using Lines = std::vector<std::string>;

// A cell of a board by its index in reading order.
int& At(Cells& cells, int index) {
    return cells.at(static_cast<std::size_t>(index));
}
int At(const Cells& cells, int index) {
    return cells.at(static_cast<std::size_t>(index));
}

// The four rows of the board as flat review reads them, one line a row.
Lines RowsOf(const Cells& cells) {
    Lines rows;
    for (int row = 0; row < 4; ++row) {
        std::string line;
        for (int column = 0; column < 4; ++column) {
            line += (column > 0 ? " " : "") + CellName(cells, row * 4 + column);
        }
        rows.push_back(line);
    }
    return rows;
}

// The arrow keys (normal mapping) by the way the empty cell goes: the arrow names the way
// the tile beside it moves, the other way.
struct Step {
    int dx, dy;
    const char* key;
    const char* tileMoves;
};
constexpr Step kSteps[] = {
    {1, 0, "Left", "left"}, {-1, 0, "Right", "right"}, {0, 1, "Up", "up"}, {0, -1, "Down", "down"}};

// A short way to the solved board (weighted A* on the tiles' distances from home): the
// arrow keys that take the empty cell there. A random deal takes a few thousand nodes.
std::vector<const Step*> Solve(const Cells& start) {
    using Key = std::uint64_t;
    auto pack = [](const Cells& c) {
        Key k = 0;
        for (int v : c) {
            k = k << 4 | static_cast<Key>(v - 1);
        }
        return k;
    };
    auto distance = [](const Cells& c) {
        int d = 0;
        for (int i = 0; i < 16; ++i) {
            if (At(c, i) != kBlack) {
                const int home = At(c, i) - 1;
                d += std::abs(home % 4 - i % 4) + std::abs(home / 4 - i / 4);
            }
        }
        return d;
    };
    struct Node {
        Cells cells;
        int cost;
        int score;
        bool operator<(const Node& o) const { return score > o.score; }
    };
    std::unordered_map<Key, std::pair<Key, const Step*>> cameFrom;
    std::unordered_map<Key, int> best;
    std::priority_queue<Node> open;
    open.push({start, 0, 3 * distance(start)});
    best[pack(start)] = 0;
    cameFrom[pack(start)] = {0, nullptr};
    while (!open.empty()) {
        const Node node = open.top();
        open.pop();
        const Key key = pack(node.cells);
        if (distance(node.cells) == 0) {
            std::vector<const Step*> steps;
            for (Key k = key; cameFrom[k].second != nullptr; k = cameFrom[k].first) {
                steps.push_back(cameFrom[k].second);
            }
            std::reverse(steps.begin(), steps.end());
            return steps;
        }
        if (node.cost > best[key]) {
            continue;
        }
        const int blank = *BlankOf(node.cells);
        for (const Step& step : kSteps) {
            const int x = blank % 4 + step.dx;
            const int y = blank / 4 + step.dy;
            if (x < 0 || x > 3 || y < 0 || y > 3) {
                continue;
            }
            Cells next = node.cells;
            std::swap(At(next, blank), At(next, y * 4 + x));
            const Key nextKey = pack(next);
            const auto seen = best.find(nextKey);
            if (seen != best.end() && seen->second <= node.cost + 1) {
                continue;
            }
            best[nextKey] = node.cost + 1;
            cameFrom[nextKey] = {key, &step};
            open.push({next, node.cost + 1, node.cost + 1 + 3 * distance(next)});
        }
    }
    return {};
}

// One game heard by Orca.
class Heard {
  public:
    // The game in the language that `language` (LANGUAGE's value) names, English unless
    // one is named; Orca itself speaks English.
    explicit Heard(const char* language = nullptr)
        : folder_(TestFolder()), reader_(session_, folder_), game_(session_, [&] {
              GameOptions options = GameIn(folder_);
              options.environment = reader_.ProgramEnvironment();
              if (language != nullptr) {
                  options.environment.emplace_back("LC_ALL", TestLocale);
                  options.environment.emplace_back("LANGUAGE", language);
              }
              return options;
          }()) {
        // The window's opening is spoken first, then the log with the focus.
        opening_ = reader_.WaitFor(0, "Memo1") ? reader_.SpokenAfter(0) : reader_.Spoken();
    }
    ~Heard() {
        game_.X().Close(game_.Window());
        EXPECT_EQ(game_.ExitWithin(), 0);
    }

    Game& game() { return game_; }
    ScreenReader& reader() { return reader_; }
    const Lines& Opening() const { return opening_; }

    Cells Board(int picture = 1) { return game_.Board(game_.Still(), Picture(picture)); }

    // Presses keys and returns what Orca said after them (SaidAfter).
    Lines Keys(const Lines& keys,
               std::chrono::milliseconds quiet = std::chrono::milliseconds(700)) {
        const std::size_t mark = reader_.Mark();
        for (const std::string& key : keys) {
            game_.X().Key(key);
        }
        return SaidAfter(mark, quiet);
    }
    // What Orca said after `mark`, once it has said something (30 s, stretched on a busy
    // machine) and then gone idle for `quiet`.
    Lines SaidAfter(std::size_t mark,
                    std::chrono::milliseconds quiet = std::chrono::milliseconds(700)) {
        PollUntil(Scaled(seconds(30)), [&] { return reader_.Mark() > mark; });
        return reader_.SpokenAfter(mark, quiet);
    }
    Lines SayOne(const std::string& key) { return Keys({key}, std::chrono::milliseconds(300)); }

    // Flat review from its home, the menu bar's line, down the lines of the window: the
    // menu bar, the line of RESET, the board's four rows.
    Lines ReviewBoard() {
        Lines lines = SayOne("KP_Insert+KP_Home");
        for (int i = 0; i < 5; ++i) {
            const Lines said = SayOne("KP_Prior");
            lines.insert(lines.end(), said.begin(), said.end());
        }
        return lines;
    }

    // Chooses an item of the Settings drop-down from the keyboard, `downs` rows down,
    // once the drop-down is on the screen; returns when it has closed again and Orca has
    // said the Return key.
    void ChooseSetting(int downs) {
        const auto windows = [this] { return game_.X().WindowsOfClass("varrowin").size(); };
        const std::size_t closed = windows();
        game_.ClickMenu(1);
        ASSERT_TRUE(PollUntil(Scaled(seconds(5)), [&] { return windows() > closed; }))
            << "the Settings drop-down did not open";
        for (int i = 0; i < downs; ++i) {
            game_.X().Key("Down");
        }
        const std::size_t mark = reader_.Mark();
        game_.X().Key("Return");
        ASSERT_TRUE(PollUntil(Scaled(seconds(5)), [&] { return windows() == closed; }))
            << "the Settings drop-down did not close";
        // Orca echoes the key, then tells of the focus back in the log (Orca 48 tells of
        // the items passed on the way too, late): what follows is not mixed with it.
        reader_.WaitFor(mark, "return");
        reader_.SpokenAfter(mark);
    }

  private:
    std::string folder_;
    XSession session_;
    ScreenReader reader_;
    Game game_;
    Lines opening_;
};

// How Orca speaks an announcement: its role, then the text, ended with a full stop unless
// it ends with a mark of its own.
std::string Notification(const std::string& sentence) {
    return "notification " + sentence + (sentence.back() == '!' ? "" : ".");
}

std::string Moved(const Cells& cells, int blank, const Step& step) {
    const int from = blank + step.dx + step.dy * 4;
    return "Tile " + std::to_string(At(cells, from)) + " moved " + step.tileMoves + ", now row " +
           std::to_string(blank / 4 + 1) + ", column " + std::to_string(blank % 4 + 1);
}

// An arrow that moves a tile on this board.
const Step& MovingStep(int blank) {
    return blank % 4 < 3 ? kSteps[0] : kSteps[1];
}

struct Case {
    const char* name;
    std::function<void(Heard&)> check;
};

const Case kCases[] = {
    {"WindowOpening",
     [](Heard& h) {
         EXPECT_EQ(Normalised(h.Opening()),
                   Normalised({"Screen reader on.", "Varrowin frame.", "Log text.", "Memo1."}))
             << testing::PrintToString(h.Opening());
     }},
    {"FlatReviewReadsTheFourRows",
     [](Heard& h) {
         Lines expected{"Exit Settings", "RESET"};
         const Lines rows = RowsOf(h.Board());
         expected.insert(expected.end(), rows.begin(), rows.end());
         const Lines said = h.ReviewBoard();
         EXPECT_EQ(Normalised(said), Normalised(expected)) << testing::PrintToString(said);
     }},
    {"AnArrowThatMovesATileIsOneSentence",
     [](Heard& h) {
         const Cells before = h.Board();
         const int blank = *BlankOf(before);
         const Step& step = MovingStep(blank);
         const Lines said = h.Keys({step.key});
         EXPECT_EQ(Normalised(said), Normalised({Notification(Moved(before, blank, step))}))
             << testing::PrintToString(said);
         EXPECT_EQ(BlankOf(h.Board()), blank + step.dx + step.dy * 4);
     }},
    {"AnArrowAtTheBorder",
     [](Heard& h) {
         // Left until the empty cell is in the last column, then once more.
         const int blank = *BlankOf(h.Board());
         if (blank % 4 < 3) {
             h.Keys(Lines(static_cast<std::size_t>(3 - blank % 4), "Left"));
         }
         ASSERT_EQ(*BlankOf(h.Board()) % 4, 3);
         const Lines said = h.Keys({"Left"});
         EXPECT_EQ(Normalised(said), Normalised({Notification("No tile can move that way")}))
             << testing::PrintToString(said);
     }},
    {"APressThroughTheCellsAction",
     [](Heard& h) {
         const Cells before = h.Board();
         const int blank = *BlankOf(before);
         const Step& step = MovingStep(blank);
         const int from = blank + step.dx;
         const std::size_t mark = h.reader().Mark();
         EXPECT_EQ(h.reader().View("varrowin").PressCell("Puzzle", from), CellName(before, from));
         const Lines said = h.SaidAfter(mark);
         EXPECT_EQ(Normalised(said), Normalised({Notification(Moved(before, blank, step))}))
             << testing::PrintToString(said);
         EXPECT_EQ(BlankOf(h.Board()), from);
     }},
    {"Reset",
     [](Heard& h) {
         const std::size_t mark = h.reader().Mark();
         h.game().ClickAt(h.game().Layout().reset.center());
         const Lines said = h.SaidAfter(mark);
         EXPECT_EQ(Normalised(said), Normalised({Notification("New puzzle")}))
             << testing::PrintToString(said);
     }},
    {"APictureChangeKeepsTheNames",
     [](Heard& h) {
         const Lines before = h.ReviewBoard();
         h.ChooseSetting(6);  // Smooth, Rapid, Key, P01, P02, P03
         ASSERT_FALSE(testing::Test::HasFatalFailure());
         // DrawAll sweeps the new picture's tiles in.
         ASSERT_TRUE(PollUntil(Scaled(seconds(5)), [&] {
             return h.game().BoardProblems(h.game().Still(), Picture(3), false).empty();
         })) << h.game().BoardProblems(h.game().Still(), Picture(3), false);
         const Lines after = h.ReviewBoard();
         EXPECT_EQ(Normalised(after), Normalised(before)) << testing::PrintToString(after);
     }},
    {"CompletingByPlay",
     [](Heard& h) {
         h.ChooseSetting(2);  // Rapid
         ASSERT_FALSE(testing::Test::HasFatalFailure());
         const std::vector<const Step*> steps = Solve(h.Board());
         ASSERT_FALSE(steps.empty());
         // All moves but the last at once, then, once the board shows them and Orca has
         // gone quiet, the last one alone. (Orca reads an announcement's text only when it
         // gets to its event, so of a quick run of moves it tells only some, in no fixed
         // pattern; the last move, made alone, it tells exactly.)
         Cells before = h.Board();
         for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
             const int blank = *BlankOf(before);
             std::swap(At(before, blank), At(before, blank + steps[i]->dx + steps[i]->dy * 4));
             h.game().X().Key(steps[i]->key);
         }
         EXPECT_TRUE(PollUntil(Scaled(seconds(60)), [&] { return h.Board() == before; }))
             << Format(h.Board()) << " instead of " << Format(before);
         h.reader().SpokenAfter(h.reader().Mark(), std::chrono::milliseconds(1500), seconds(60));
         const std::string done = Normalised(
             {Notification(Moved(before, *BlankOf(before), *steps.back()) + ". You did it!!")})[0];
         const std::size_t mark = h.reader().Mark();
         h.game().X().Key(steps.back()->key);
         EXPECT_TRUE(h.reader().WaitFor(mark, done, seconds(60))) << done;
         const Lines spoken = h.reader().SpokenAfter(mark);
         const Lines said = Normalised(spoken);
         EXPECT_EQ(said.empty() ? "" : said.back(), done) << testing::PrintToString(spoken);
         for (const std::string& line : said) {
             EXPECT_EQ(line.rfind("notification Tile ", 0), 0U) << "not an announcement: " << line;
         }
         EXPECT_EQ(h.game().BoardProblems(h.game().Still(), Picture(1), true), "");
     }},
    {"TheStatusBarCommandAfterADoubleClickOnTheSample",
     [](Heard& h) {
         h.game().X().MoveTo(h.game().Window(), h.game().Layout().sample.center());
         h.game().X().Click(1, 2);
         // The first press says where the focus is (the window's name, unless the
         // second press comes before it is said), the second reads the status bar.
         const Lines spoken = h.Keys({"KP_Insert+KP_Enter", "KP_Insert+KP_Enter"});
         const Lines said = Normalised(spoken);
         const Lines status = Normalised({"statusbar.", "Don't touch!!"});
         ASSERT_GE(said.size(), status.size()) << testing::PrintToString(spoken);
         EXPECT_EQ(Lines(said.end() - 2, said.end()), status) << testing::PrintToString(spoken);
     }},
};

// ---------------------------------------------------------------------------------
// The same game in German (LANGUAGE=de): the cells' names, the moves, the border, RESET
// and the win in the catalogue's German, with Orca's own words English.

std::string GermanCellName(const Cells& cells, int index) {
    const std::string place =
        "Zeile " + std::to_string(index / 4 + 1) + ", Spalte " + std::to_string(index % 4 + 1);
    const int value = At(cells, index);
    return value == kBlack ? "Leeres Feld, " + place
                           : "Stein " + std::to_string(value) + ", " + place;
}

Lines GermanRowsOf(const Cells& cells) {
    Lines rows;
    for (int row = 0; row < 4; ++row) {
        std::string line;
        for (int column = 0; column < 4; ++column) {
            line += (column > 0 ? " " : "") + GermanCellName(cells, row * 4 + column);
        }
        rows.push_back(line);
    }
    return rows;
}

std::string GermanMoved(const Cells& cells, int blank, const Step& step) {
    const std::string way = step.dx == 1    ? "nach links"
                            : step.dx == -1 ? "nach rechts"
                            : step.dy == 1  ? "nach oben"
                                            : "nach unten";
    const int from = blank + step.dx + step.dy * 4;
    return "Stein " + std::to_string(At(cells, from)) + " " + way + " geschoben, jetzt Zeile " +
           std::to_string(blank / 4 + 1) + ", Spalte " + std::to_string(blank % 4 + 1);
}

const Case kGermanCases[] = {
    {"OpeningAndFlatReview",
     [](Heard& h) {
         EXPECT_EQ(Normalised(h.Opening()), Normalised({"Screen reader on.", "Varrowin frame.",
                                                        "Protokoll text.", "Memo1."}))
             << testing::PrintToString(h.Opening());
         Lines expected{"Beenden Optionen", "NEU MISCHEN"};
         const Lines rows = GermanRowsOf(h.Board());
         expected.insert(expected.end(), rows.begin(), rows.end());
         const Lines said = h.ReviewBoard();
         EXPECT_EQ(Normalised(said), Normalised(expected)) << testing::PrintToString(said);
     }},
    {"AnArrowThatMovesATile",
     [](Heard& h) {
         const Cells before = h.Board();
         const int blank = *BlankOf(before);
         const Step& step = MovingStep(blank);
         const Lines said = h.Keys({step.key});
         EXPECT_EQ(Normalised(said), Normalised({Notification(GermanMoved(before, blank, step))}))
             << testing::PrintToString(said);
     }},
    {"AnArrowAtTheBorder",
     [](Heard& h) {
         const int blank = *BlankOf(h.Board());
         if (blank % 4 < 3) {
             h.Keys(Lines(static_cast<std::size_t>(3 - blank % 4), "Left"));
         }
         ASSERT_EQ(*BlankOf(h.Board()) % 4, 3);
         const Lines said = h.Keys({"Left"});
         EXPECT_EQ(Normalised(said),
                   Normalised({Notification("Kein Stein kann in diese Richtung")}))
             << testing::PrintToString(said);
     }},
    {"Reset",
     [](Heard& h) {
         const std::size_t mark = h.reader().Mark();
         h.game().ClickAt(h.game().Layout().reset.center());
         const Lines said = h.SaidAfter(mark);
         EXPECT_EQ(Normalised(said), Normalised({Notification("Neues Puzzle")}))
             << testing::PrintToString(said);
     }},
    {"CompletingByPlay",
     [](Heard& h) {
         h.ChooseSetting(2);  // Sofort
         ASSERT_FALSE(testing::Test::HasFatalFailure());
         const std::vector<const Step*> steps = Solve(h.Board());
         ASSERT_FALSE(steps.empty());
         // As in English: all moves but the last at once, then the last one alone.
         Cells before = h.Board();
         for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
             const int blank = *BlankOf(before);
             std::swap(At(before, blank), At(before, blank + steps[i]->dx + steps[i]->dy * 4));
             h.game().X().Key(steps[i]->key);
         }
         EXPECT_TRUE(PollUntil(Scaled(seconds(60)), [&] { return h.Board() == before; }))
             << Format(h.Board()) << " instead of " << Format(before);
         h.reader().SpokenAfter(h.reader().Mark(), std::chrono::milliseconds(1500), seconds(60));
         const std::string done = Normalised({Notification(
             GermanMoved(before, *BlankOf(before), *steps.back()) + ". Geschafft!!")})[0];
         const std::size_t mark = h.reader().Mark();
         h.game().X().Key(steps.back()->key);
         EXPECT_TRUE(h.reader().WaitFor(mark, done, seconds(60))) << done;
         const Lines said = Normalised(h.reader().SpokenAfter(mark));
         EXPECT_EQ(said.empty() ? "" : said.back(), done) << testing::PrintToString(said);
     }},
};

class ScreenReaderTest : public testing::TestWithParam<Case> {};

TEST_P(ScreenReaderTest, Hears) {
    Heard heard;
    GetParam().check(heard);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenReaderTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

class ScreenReaderInGerman : public testing::TestWithParam<Case> {};

TEST_P(ScreenReaderInGerman, Hears) {
    Heard heard("de");
    GetParam().check(heard);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenReaderInGerman, testing::ValuesIn(kGermanCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
