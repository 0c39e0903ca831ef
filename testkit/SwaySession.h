// End-to-end harness: sway headless (wlroots' headless backend, its pixman renderer) for
// one test, with its own runtime folder, its output's scale changed through its IPC, and
// screenshots by grim in the output's device pixels. Every window floats, borderless, at
// its own size, at the top-left corner (a whole device pixel at any scale, where a
// centred one may lie between two): sway would tile it otherwise. Sway 1.10 and later (Debian 13)
// offer fractional scaling (wp_fractional_scale_v1); Debian 12's sway 1.7 does not.
#pragma once

#include <QImage>
#include <QSize>
#include <memory>
#include <optional>
#include <string>

#include "testkit/Process.h"

namespace e2e {

struct SwayOptions {
    // The output's mode, in device pixels: whole logical sizes at 100, 125, 150, 175 and
    // 200 %, so that grim's screenshot is the output's pixels as they are.
    QSize screen{1260, 840};
    std::string logFolder;  // sway's log goes here; empty: the runtime folder
};

class SwaySession {
  public:
    // The sway in the path, when there is one: "sway version 1.10.1"; nullopt without.
    static std::optional<std::string> Version();

    // Starts sway; throws std::runtime_error when its sockets do not appear within 20 s.
    explicit SwaySession(const SwayOptions& options = {});
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // What a program needs to run here on Qt's Wayland platform, without the user's own
    // scale and style settings.
    Environment ProgramEnvironment() const;
    // Sets the output's scale (1.5: 150 %); whether sway took it.
    bool SetScale(double scale);
    // The whole output, in device pixels, through grim; a null image when it fails.
    QImage Screen();

  private:
    // Runs swaymsg with the arguments; whether it succeeded.
    bool Message(const std::string& command);

    std::string runtime_;
    std::string socket_;
    std::string ipc_;
    std::unique_ptr<Process> sway_;
};

}  // namespace e2e
