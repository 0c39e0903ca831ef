// End-to-end harness: Orca, the screen reader, listening to programs on an X session, its
// speech written down. A private session bus (SessionBus.h), speech-dispatcher whose
// generic module writes each utterance to a file as one line (one voice declared; no
// sound: ALSA's default device is the null one), and Orca with a line-buffered debug
// file; all with a home and runtime folder of their own.
// Only one Orca may run at a time for a user: tests that use this run one after another.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/AccessibleView.h"
#include "tests/testkit/Process.h"
#include "tests/testkit/Session.h"
#include "tests/testkit/SessionBus.h"

namespace e2e {

// Orca's utterances in the one form that its releases share, for comparing them: each
// names the same things in the same order, but they differ in
//   - one utterance or two: Orca 48 says a role on its own ("notification") before the
//     text that Orca 43 says after it in the same utterance; a line that is only such a
//     role is joined to the next;
//   - the full stop that ends an utterance ("Varrowin frame." in 43, without in 48);
//     it is dropped;
//   - the echo of a key that Orca speaks ("insert", the modifier of its commands, at the
//     start of flat review in 48); such a line is dropped;
//   - the name of a role, which Orca 43 takes from ATK ("statusbar") and Orca 48 from
//     AT-SPI ("status bar"); AT-SPI's is used;
//   - the role of a window after its name ("Varrowin frame" in 43 and 48, "Varrowin" in
//     51, whose debug log still shows the frame's role on the bus); it is dropped.
// Nothing else is changed: a wrong, extra or missing sentence stays one.
std::vector<std::string> Normalised(const std::vector<std::string>& utterances);

class ScreenReader {
  public:
    // Starts the bus, speech-dispatcher and Orca for `session`, and waits for Orca to say
    // "Screen reader on." (20 s, stretched on a busy machine). The logs and speech.txt go
    // to `folder`. Throws std::runtime_error when any of them does not come up.
    ScreenReader(XSession& session, const std::string& folder);
    // Stops Orca, speech-dispatcher and the bus.
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // What a program needs to be heard: the session bus, the same home, and Qt's
    // accessibility bridge switched on.
    Environment ProgramEnvironment() const;

    // Every utterance so far, one line each, in order, as Orca said them.
    std::vector<std::string> Spoken() const;
    // The number of utterances so far: a mark for SpokenAfter.
    std::size_t Mark() const { return Spoken().size(); }
    // Waits until Orca has gone idle, neither saying nor doing anything (its debug file
    // stands still) for `quiet`, then returns what was said after `mark`. It gives up
    // waiting after `limit`. Both times are stretched on a busy machine (Scaled).
    std::vector<std::string> SpokenAfter(
        std::size_t mark, std::chrono::milliseconds quiet = std::chrono::milliseconds(700),
        std::chrono::milliseconds limit = std::chrono::seconds(30)) const;
    // Waits until what was said after `mark`, normalised, has a line that holds `text`,
    // normalised (at most `limit`, stretched on a busy machine).
    bool WaitFor(std::size_t mark, const std::string& text,
                 std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

    // The program named `program` as an assistive tool sees it on this bus.
    AccessibleView View(const std::string& program) const;

  private:
    void Start(XSession& session);
    // How much Orca has said and logged so far: it grows while Orca is busy.
    std::uintmax_t Activity() const;

    std::string folder_;
    std::unique_ptr<SessionBus> bus_;  // first in, last out
    std::unique_ptr<Process> speech_;
    std::unique_ptr<Process> orca_;
};

}  // namespace e2e
