// End-to-end harness: the desktops' own compositors and window managers, each started
// headless for one test, without a GPU: GNOME's shell (mutter's headless backend with a
// virtual monitor), KDE Plasma's kwin (its virtual backend, QPainter compositing), sway
// (wlroots' headless backend, pixman renderer) and Xfce's xfwm4 on a private Xvfb. Each
// has a folder of its own (home, XDG runtime folder with its Wayland socket, config,
// data), its own session bus (and, for GNOME, its own system bus), and every process
// it starts is its own child, stopped by its PID when the desktop ends. The game's
// desktop entry and icons are installed into its data folder, so that a shell ties the
// window to them as on an installed system.
//
// What each can do here differs; a call that a desktop cannot carry out answers false
// (or a null image), so a test says what it could not check:
//   screen           GNOME (org.gnome.Shell.Screenshot), sway (grim), Xfce (GetImage);
//                    not Plasma (kwin's screenshot interface is not loaded headless)
//   keys, pointer    GNOME (org.gnome.Mutter.RemoteDesktop), sway (wtype, its seat's
//                    cursor), Xfce (XTEST); on Plasma, the input plugin in the program
//   scale at run time  GNOME (DisplayConfig; fractional scales through mutter's
//                    scale-monitor-framebuffer), sway (swaymsg output scale); Plasma and
//                    Xfce at the start only (kwin --scale and, for KWin 6, its output
//                    configuration file; Xft.dpi)
//   colour scheme    GNOME (org.gnome.desktop.interface color-scheme, through gsettings
//                    on the private bus); Plasma where plasma-apply-colorscheme is
//                    installed (it writes kdeglobals, which Plasma's platform theme reads
//                    at a program's start); none on sway and Xfce
//   windows          GNOME (org.gnome.Shell.Introspect: titles and app ids, no places),
//                    Plasma (a KWin script), sway (swaymsg get_tree), Xfce (EWMH)
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/testkit/Process.h"
#include "tests/testkit/Session.h"

namespace e2e {

enum class DesktopKind { Gnome, Plasma, Sway, Xfce };
enum class ColorScheme { Light, Dark };

// "GNOME", "Plasma", "sway", "Xfce".
std::string NameOf(DesktopKind kind);

struct DesktopOptions {
    QSize screen{1280, 800};  // in device pixels
    double scale = 1;         // the output's scale at the start
    std::string logFolder;    // the compositor's logs; empty: its own folder (removed with it)
    // The game's executable, which its desktop entry names: a shell takes an entry only
    // where it finds the program. Empty: the entry as it is (Exec=varrowin).
    std::string program;
    // sway: every window floats, borderless, at its own size, at the screen's top-left
    // corner, where it starts on a whole device pixel at any scale (a centred one may lie
    // between two). Elsewhere the desktop places windows as it does.
    bool windowsAtCorner = false;
};

// A window as the compositor or window manager lists it.
struct DesktopWindow {
    std::string title;
    std::string appId;    // Wayland's app id (X11: WM_CLASS's class); GNOME: the shell's app
    QRect rect;           // the client area, in logical pixels
    bool placed = false;  // whether rect's place on the screen is known (else its size alone)
    bool focused = false;
    std::optional<bool> modal;  // where the compositor tells it
};

class Desktop {
  public:
    // Why this desktop cannot run here (a program missing, or a version older than the
    // harness drives); empty when it can.
    static std::string Unavailable(DesktopKind kind);
    // The installed compositor's version, as its --version prints it ("sway version
    // 1.10.1"), without starting it; empty where it is not installed or cannot run here,
    // and for Xfce (xfwm4 tells its version only on a display).
    static std::string InstalledVersion(DesktopKind kind);
    // Starts the desktop and waits until it is ready for a window (at most 30 s,
    // stretched on a busy machine); throws std::runtime_error when it does not come up.
    static std::unique_ptr<Desktop> Start(DesktopKind kind, const DesktopOptions& options = {});
    virtual ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    DesktopKind Kind() const { return kind_; }
    // The compositor's name and version, as it reports them ("GNOME Shell 48.4").
    const std::string& Version() const { return version_; }
    virtual bool Wayland() const = 0;
    // The private folder: home/, run/ (XDG_RUNTIME_DIR), config/, data/, cache/.
    const std::string& Folder() const { return folder_; }
    // The compositor's (or window manager's) PID.
    virtual int CompositorPid() const = 0;

    // What a program needs to run on this desktop as in a session of it: the display,
    // the private home, XDG folders and session bus, XDG_CURRENT_DESKTOP, and Qt on the
    // desktop's window system, without the user's own scale and style settings.
    virtual Environment ProgramEnvironment() const = 0;

    // The whole screen in device pixels; a null image where the desktop cannot show it.
    virtual QImage Screen() = 0;
    // A rectangle of it (device pixels), faster to take where the compositor can.
    virtual QImage ScreenArea(QRect area);
    // Waits until two screens taken 100 ms apart are the same and returns the last.
    std::optional<QImage> WaitStill(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // The top-level windows the compositor lists, bottom first where it tells the order;
    // nullopt where it lists none to the harness.
    virtual std::optional<std::vector<DesktopWindow>> Windows() = 0;
    // Waits for a listed window of that title (a limit stretched on a busy machine).
    std::optional<DesktopWindow> WaitForWindow(const std::string& title,
                                               std::chrono::milliseconds limit);

    // Input as a person's devices give it: a key by its keysym name ("Escape", "Left"),
    // a click of the left button at a point of the screen (logical pixels). False where
    // the desktop takes no input from outside.
    virtual bool Key(const std::string& keysym) = 0;
    virtual bool Click(QPoint at) = 0;

    // Sets the output's scale (1, 1.25 ... 2); false where it cannot be changed while the
    // desktop runs, or the compositor refused it.
    virtual bool SetScale(double scale) = 0;
    // Sets the desktop's colour scheme where it has one; false where it has none.
    virtual bool SetColorScheme(ColorScheme scheme) = 0;

    // The compositor's own report of itself where it gives one over D-Bus (KWin's
    // supportInformation); empty elsewhere.
    virtual std::string SupportInformation() { return ""; }
    // What wayland-info prints on this desktop's socket (the globals the compositor
    // offers, with their versions); empty on X11 or when it fails.
    std::string WaylandInfo() const;

  protected:
    Desktop(DesktopKind kind, const DesktopOptions& options);
    // Runs a helper program with the desktop's environment; its exit code, nullopt when
    // it had to be killed after `limit`; its standard output into `out` when given.
    std::optional<int> Run(const std::vector<std::string>& argv, std::string* out = nullptr,
                           std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // The private folders, their environment, the desktop entry and icons.
    Environment FolderEnvironment() const;

    DesktopKind kind_;
    DesktopOptions options_;
    std::string folder_;
    std::string logs_;
    std::string version_;
};

// The X11 desktop (Xfce) also gives its X session, for the harness's X tools (Game,
// FrameWatch, XTEST).
XSession* XSessionOf(Desktop& desktop);

}  // namespace e2e
