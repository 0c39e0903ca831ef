// End-to-end harness: a private D-Bus session bus for programs that publish themselves
// to assistive technology, with a home and runtime folder of its own under /tmp (short,
// for the sockets). The accessibility bus and its registry start on demand, when the
// first program asks the session bus for them; a program started with
// ProgramEnvironment() publishes its windows there (Qt's bridge switched on).
#pragma once

#include <memory>
#include <string>

#include "tests/testkit/Process.h"

namespace e2e {

class SessionBus {
  public:
    // Starts the bus (at most 10 s, stretched on a busy machine) with `environment` on top
    // of its own (a display session's, so that the accessibility bus is told of the
    // display); its log goes to `logFile` (empty: nowhere). Throws std::runtime_error when
    // it does not come up.
    explicit SessionBus(const Environment& environment = {}, const std::string& logFile = "");
    // Stops the bus and removes its folder.
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // The bus's own folder: home/, run/ (XDG_RUNTIME_DIR), config/, data/, cache/.
    const std::string& Folder() const { return folder_; }
    // What a client of the bus needs: its address, the home and XDG folders, and none of
    // the user's settings that would send it to another accessibility bus or keep it off.
    Environment ClientEnvironment() const;
    // What a program needs to publish itself to assistive technology on this bus: a
    // client's environment with Qt's accessibility bridge switched on.
    Environment ProgramEnvironment() const;

    // Starts the accessibility bus and its registry now, as the first assistive tool to
    // ask for them would (at most 10 s, stretched on a busy machine), so that a program
    // started afterwards publishes itself at once: one that starts first waits for them to
    // be asked for. Throws std::runtime_error when they do not come up.
    void StartAccessibilityBus() const;

  private:
    std::string folder_;
    std::string address_;
    std::unique_ptr<Process> daemon_;
};

}  // namespace e2e
