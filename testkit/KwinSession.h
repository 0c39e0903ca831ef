// End-to-end harness: KDE Plasma's compositor, kwin_wayland, on its virtual backend with
// QPainter compositing (no GPU), on a private session bus with its own home and runtime
// folder, for one test. Its screen cannot be read here (its screenshot interface is not
// loaded with QPainter compositing): what a test checks is the program's protocol log, its
// maps and its input through the input plugin.
#pragma once

#include <memory>
#include <string>

#include "testkit/Process.h"
#include "testkit/SessionBus.h"

namespace e2e {

class KwinSession {
  public:
    // Whether kwin_wayland is installed and can be started here (Debian 12's carries a
    // file capability that a container may refuse it).
    static bool Available();

    // Starts kwin_wayland (1280x800, no lock screen, global shortcuts or activities); its
    // log goes to `logFolder`/kwin.log. Throws std::runtime_error when its socket does not
    // appear within 20 s (stretched on a busy machine).
    explicit KwinSession(const std::string& logFolder);
    ~KwinSession();
    KwinSession(const KwinSession&) = delete;
    KwinSession& operator=(const KwinSession&) = delete;

    // What a program needs to run here on Qt's Wayland platform, on the session's bus and
    // in its home, without the user's own scale, style and GL settings.
    Environment ProgramEnvironment() const;

  private:
    std::unique_ptr<SessionBus> bus_;
    std::string socket_;
    std::unique_ptr<Process> kwin_;
};

}  // namespace e2e
