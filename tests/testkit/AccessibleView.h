// End-to-end harness: what a running program publishes to assistive technology, read on
// the accessibility bus of a SessionBus as an assistive tool reads it (AT-SPI, through
// Python's binding, in a short child process each time): its windows' names, the text of
// its status bar, and its lists of cells, each list's name and its cells' names. A cell
// can be pressed through its action, as a screen reader's user presses it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/testkit/Readers.h"
#include "tests/testkit/SessionBus.h"

namespace e2e {

// A list of cells: the play area ("Puzzle", "Puzzle, solved") or the sample view.
struct PublishedList {
    std::string name;
    std::vector<std::string> cells;  // reading order
};

struct Published {
    bool found = false;                 // the program is on the bus
    std::vector<std::string> windows;   // its shown windows' names, in the order it gives them
    std::optional<std::string> status;  // the text of its status bar's label
    std::vector<PublishedList> lists;   // in the order of the windows' contents
    // The first list whose name starts with `prefix`; null when there is none.
    const PublishedList* List(const std::string& prefix) const;
};

class AccessibleView {
  public:
    // The program whose application is named `program` on `bus`; the reader's files go to
    // `folder`.
    AccessibleView(const SessionBus& bus, std::string program, std::string folder);

    // What the program publishes now, once it is on the bus (waiting at most `limit`,
    // stretched on a busy machine; found is false when it did not come).
    Published Read(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

    // Carries out the Press action of cell `index` (reading order) of the list whose name
    // starts with `list`; returns the cell's name, empty when there is no such cell or
    // action.
    std::string PressCell(const std::string& list, int index) const;

  private:
    // Runs the script that finds the program, then `script` with `args`, waiting for the
    // program at most `wait`; what it printed (into <folder>/<name>.txt), nullopt when it
    // failed.
    std::optional<std::string> Run(const std::string& name, const char* script,
                                   std::chrono::milliseconds wait,
                                   const std::vector<std::string>& args) const;

    std::string program_;
    std::string folder_;
    Environment environment_;
};

}  // namespace e2e
