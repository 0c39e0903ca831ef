// End-to-end harness: a connection to an X server, for what a test sees and does there:
// windows found by name or class, their geometry and properties, screenshots as QImage
// (GetImage), input through XTEST (presses at points of a window's client area, keys by
// keysym), and the client messages a window manager or a task bar sends.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

using WindowId = unsigned long;

class XDisplay {
  public:
    // Connects to the display (":5"); throws std::runtime_error when it cannot, or when
    // the server lacks XTEST.
    explicit XDisplay(const std::string& name);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    _XDisplay* Handle() const { return display_; }
    WindowId Root() const;
    QSize ScreenSize() const;

    // --- Windows.
    // The viewable windows whose title (_NET_WM_NAME, else WM_NAME) is exactly `title`,
    // at any depth of the tree, in stacking order (bottom first).
    std::vector<WindowId> WindowsNamed(const std::string& title);
    // The viewable windows whose WM_CLASS instance or class is `name`, in stacking order.
    std::vector<WindowId> WindowsOfClass(const std::string& name);
    // The first viewable window of that title within the limit.
    std::optional<WindowId> WaitForWindow(const std::string& title,
                                          std::chrono::milliseconds limit);
    // The client area's place on the screen and its size.
    QRect Geometry(WindowId window);
    // The window that has the keyboard focus (0 for none, or the root).
    WindowId Focus();
    // Waits until the window, or one inside it, has the keyboard focus.
    bool WaitForFocus(WindowId window, std::chrono::milliseconds limit = std::chrono::seconds(5));

    // --- Properties.
    bool HasProperty(WindowId window, const std::string& property);
    // A text property (UTF8_STRING or STRING) as UTF-8; nullopt when absent.
    std::optional<std::string> Text(WindowId window, const std::string& property);
    // An ATOM property's atoms by name.
    std::vector<std::string> Atoms(WindowId window, const std::string& property);
    // A CARDINAL property's values.
    std::vector<long> Cardinals(WindowId window, const std::string& property);
    // Replaces the root window's resource database (what `xrdb` writes), e.g.
    // "Xft.dpi:\t144\n".
    void SetResources(const std::string& text);

    // --- Screenshots.
    // The window's pixels (all of them, or a rectangle of its client area); a null
    // image when the window cannot be read (gone, unmapped).
    QImage Grab(WindowId window, QRect area = {});
    QImage GrabScreen() { return Grab(Root()); }
    // Waits until two screenshots of the window taken 50 ms apart are the same and
    // returns the last; nullopt when it kept changing for the whole limit.
    std::optional<QImage> WaitStill(WindowId window,
                                    std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits until the window differs from `from` and then stands still, and returns it;
    // nullopt when it did not change, or kept changing, within the limit.
    std::optional<QImage> WaitChange(WindowId window, const QImage& from,
                                     std::chrono::milliseconds limit = std::chrono::seconds(10));

    // --- Input through XTEST.
    // Moves the pointer to a point of the window's client area, or of the screen.
    void MoveTo(WindowId window, QPoint at);
    void MoveToScreen(QPoint at);
    // Presses and releases a button `count` times where the pointer is, `gap` apart.
    void Click(int button = 1, int count = 1,
               std::chrono::milliseconds gap = std::chrono::milliseconds(80));
    // MoveTo, then one click of button 1.
    void ClickAt(WindowId window, QPoint at) {
        MoveTo(window, at);
        Click();
    }
    void Button(int button, bool down);
    // Presses and releases a key given by its keysym name ("Right", "Tab", "space",
    // "adiaeresis"), or a chord "Shift+Tab" (pressed in order, released in reverse). A
    // keysym that no key of the keyboard map carries is put on a spare key code first.
    // Throws std::invalid_argument for a name that is no keysym.
    void Key(const std::string& keys);
    void KeyEvent(const std::string& keysym, bool down);

    // --- Messages.
    // WM_DELETE_WINDOW, as a window manager's close box sends it.
    void Close(WindowId window);
    enum class WmRequest { Close, Fullscreen, Maximize, Above };
    // _NET_CLOSE_WINDOW, or _NET_WM_STATE's state added (else removed), as a task bar or
    // a key binding asks it of the window manager.
    void Request(WindowId window, WmRequest request, bool add = true);

    // Flushes the requests and waits until the server has handled them.
    void Sync();

  private:
    unsigned long AtomOf(const std::string& name);
    unsigned KeyCode(const std::string& keysym);
    template <class Match>
    std::vector<WindowId> Viewable(Match match);

    _XDisplay* display_ = nullptr;
    unsigned spareKeyCode_ = 0;
};

}  // namespace e2e
