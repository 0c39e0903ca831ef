// End-to-end harness: the X connection.
#include "tests/testkit/XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/testkit/Poll.h"

namespace e2e {

namespace {

// A window that goes away between being found and being read raises an X error; the
// harness's requests then answer "nothing" instead of ending the test program.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
    // Xlib ignores this value. The caller learns of the failure from what its own Xlib call
    // returns.
    return 0;
}

// Lets unique_ptr own memory that Xlib allocated, which has to go back through XFree and not
// delete.
struct XFreeDeleter {
    void operator()(void* p) const {
        if (p != nullptr) {
            XFree(p);
        }
    }
};

// A property's raw value: its type, format and items.
struct Property {
    ::Atom type = 0;
    // Bits per item: 8, 16 or 32, and 0 when the window has no such property.
    int format = 0;
    // Counts items, not bytes: three atoms of format 32 give 3.
    unsigned long count = 0;
    std::unique_ptr<unsigned char, XFreeDeleter> data;
};

// Reads a property of whatever type, so callers must check type and format before they cast the
// data. An absent property is no failure to Xlib: it comes back with type 0 and format 0, the same
// as the empty Property returned for a failed read. The length is in 32-bit units, so 1 << 20 of
// them reads at most 4 MiB.
Property ReadProperty(Display* display, Window window, ::Atom name) {
    Property p;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 1 << 20, False, AnyPropertyType, &p.type,
                           &p.format, &p.count, &after, &data) != Success) {
        return {};
    }
    p.data.reset(data);
    return p;
}

}  // namespace

XDisplay::XDisplay(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
    if (display_ == nullptr) {
        throw std::runtime_error("cannot open the X display " + name);
    }
    // The handler belongs to the whole process, not to this connection, and it stays installed
    // after this object is gone.
    XSetErrorHandler(IgnoreError);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        // The destructor does not run for a constructor that throws, so the connection is closed
        // here.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server lacks XTEST");
    }
}

XDisplay::~XDisplay() {
    XCloseDisplay(display_);
}

WindowId XDisplay::Root() const {
    return DefaultRootWindow(display_);
}

QSize XDisplay::ScreenSize() const {
    // The size comes from Xlib's own record of the screen, without a request to the server.
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

unsigned long XDisplay::AtomOf(const std::string& name) {
    // False makes the server create an atom it does not know yet, so a name that no program has
    // used still gives a valid atom.
    return XInternAtom(display_, name.c_str(), False);
}

// ---------------------------------------------------------------------------------
// Windows

template <class Match>
std::vector<WindowId> XDisplay::Viewable(Match match) {
    // Walks the tree depth first from the root's children; the root itself is never offered to
    // `match`. XQueryTree lists children from bottom to top and a window is added before its
    // descendants, which gives the stacking order the callers promise.
    std::vector<WindowId> found;
    // A std::function because the lambda calls itself by name, which an auto variable would not
    // allow.
    std::function<void(Window)> walk = [&](Window parent) {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // A window that vanished during the walk counts as one without children; the rest of the
        // tree is still searched.
        if (XQueryTree(display_, parent, &root, &up, &children, &count) == 0) {
            return;
        }
        const std::unique_ptr<Window, XFreeDeleter> owned(children);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            // Skipping the whole subtree loses nothing: a window below an unmapped one cannot be
            // viewable.
            if (XGetWindowAttributes(display_, children[i], &a) == 0 || a.map_state != IsViewable) {
                continue;
            }
            if (match(children[i])) {
                found.push_back(children[i]);
            }
            walk(children[i]);
        }
    };
    walk(DefaultRootWindow(display_));
    return found;
}

std::vector<WindowId> XDisplay::WindowsNamed(const std::string& title) {
    return Viewable([&](Window w) {
        std::optional<std::string> name = Text(w, "_NET_WM_NAME");
        // WM_NAME is read only if _NET_WM_NAME is absent or not 8-bit text. An empty _NET_WM_NAME
        // still counts as the title.
        if (!name) {
            name = Text(w, "WM_NAME");
        }
        return name && *name == title;
    });
}

std::vector<WindowId> XDisplay::WindowsOfClass(const std::string& name) {
    return Viewable([&](Window w) {
        XClassHint hint{};
        if (XGetClassHint(display_, w, &hint) == 0) {
            return false;
        }
        // Either half of WM_CLASS may match. The comparison must come before the two XFree calls,
        // since both strings are Xlib's allocations.
        const bool match = (hint.res_name != nullptr && name == hint.res_name) ||
                           (hint.res_class != nullptr && name == hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
        return match;
    });
}

std::optional<WindowId> XDisplay::WaitForWindow(const std::string& title,
                                                std::chrono::milliseconds limit) {
    std::optional<WindowId> window;
    PollUntil(limit, [&] {
        const std::vector<WindowId> found = WindowsNamed(title);
        if (!found.empty()) {
            // With several windows of this title, the first in the walk is taken, so among
            // siblings the lowest one.
            window = found.front();
        }
        return window.has_value();
    });
    return window;
}

QRect XDisplay::Geometry(WindowId window) {
    XWindowAttributes a{};
    // The null rectangle is how Grab() learns that the window cannot be read.
    if (XGetWindowAttributes(display_, window, &a) == 0) {
        return {};
    }
    int x = 0, y = 0;
    Window child = 0;
    // The x and y of the attributes are relative to the parent, which may be a window manager's
    // frame, so the window's own origin is translated to the root. A client at (4, 24) in a frame
    // at (100, 50), without borders, gives (104, 74).
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

WindowId XDisplay::Focus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

bool XDisplay::WaitForFocus(WindowId window, std::chrono::milliseconds limit) {
    return PollUntil(limit, [&] {
        // The focus may sit on a window inside this one; walk up to the root.
        for (Window w = Focus(); w > PointerRoot;) {
            if (w == window) {
                return true;
            }
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display_, w, &root, &parent, &children, &count) == 0) {
                return false;
            }
            XFree(children);
            // A top-level window's parent is the root, and 0 then ends the loop. The root can thus
            // match only when it holds the focus itself.
            w = parent == root ? 0 : parent;
        }
        return false;
    });
}

// ---------------------------------------------------------------------------------
// Properties

bool XDisplay::HasProperty(WindowId window, const std::string& property) {
    // A property that exists but holds no items still has a type, so it counts as present.
    return ReadProperty(display_, window, AtomOf(property)).type != 0;
}

std::optional<std::string> XDisplay::Text(WindowId window, const std::string& property) {
    const Property p = ReadProperty(display_, window, AtomOf(property));
    if (p.type == 0 || p.format != 8) {
        return std::nullopt;
    }
    // Built from the length, not up to the first zero byte, so a value such as WM_CLASS, which
    // holds two zero-terminated strings, arrives whole.
    return std::string(reinterpret_cast<const char*>(p.data.get()), p.count);
}

std::vector<std::string> XDisplay::Atoms(WindowId window, const std::string& property) {
    const Property p = ReadProperty(display_, window, AtomOf(property));
    std::vector<std::string> names;
    if (p.type != static_cast<::Atom>(XA_ATOM) || p.format != 32) {
        return names;
    }
    // Xlib hands over format 32 items as longs, and Atom is an unsigned long, so the array can be
    // indexed directly.
    const auto* atoms = reinterpret_cast<const ::Atom*>(p.data.get());
    for (unsigned long i = 0; i < p.count; ++i) {
        const std::unique_ptr<char, XFreeDeleter> name(XGetAtomName(display_, atoms[i]));
        // An atom the server cannot name is left out, so the result may be shorter than the
        // property.
        if (name) {
            names.emplace_back(name.get());
        }
    }
    return names;
}

std::vector<long> XDisplay::Cardinals(WindowId window, const std::string& property) {
    const Property p = ReadProperty(display_, window, AtomOf(property));
    if (p.type != static_cast<::Atom>(XA_CARDINAL) || p.format != 32) {
        return {};
    }
    // Format 32 items arrive as longs, whatever their width on the wire.
    const auto* values = reinterpret_cast<const long*>(p.data.get());
    // The braces pick the iterator-range constructor, because pointers do not convert to long.
    return {values, values + p.count};
}

void XDisplay::SetResources(const std::string& text) {
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    // Once this returns the server has the new text, so a program started next finds it when it
    // connects.
    Sync();
}

// ---------------------------------------------------------------------------------
// Screenshots

QImage XDisplay::Grab(WindowId window, QRect area) {
    // A default QRect is null and stands for the whole window.
    if (area.isNull()) {
        const QRect g = Geometry(window);
        if (g.isNull()) {
            return {};
        }
        area = QRect(0, 0, g.width(), g.height());
    }
    // The server refuses a window that is not viewable or an area that reaches outside it.
    // IgnoreError swallows that error and XGetImage returns null.
    XImage* image =
        XGetImage(display_, window, area.x(), area.y(), static_cast<unsigned>(area.width()),
                  static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    QImage result(area.width(), area.height(), QImage::Format_RGB32);
    // True when each pixel already lies in memory as B, G, R and a padding byte, which is how a
    // little-endian machine stores a QRgb; rows can then be copied instead of converted pixel by
    // pixel.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                        image->byte_order == LSBFirst;
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        if (direct) {
            // Copied row by row because bytes_per_line may include padding beyond width * 4.
            std::memcpy(row, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(area.width()) * 4);
            for (int x = 0; x < area.width(); ++x) {
                // The server's padding byte has no set value, while RGB32 expects 0xFF there.
                row[x] |= 0xFF000000U;
            }
            continue;
        }
        for (int x = 0; x < area.width(); ++x) {
            // XGetPixel takes care of byte order and pixel size; the value is then split as
            // 0xRRGGBB, so 0x336699 gives red 0x33, green 0x66 and blue 0x99.
            const unsigned long p = XGetPixel(image, x, y);
            row[x] = qRgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                          static_cast<int>(p & 0xFF));
        }
    }
    // Frees the pixel data along with the structure; `result` holds its own copy.
    XDestroyImage(image);
    return result;
}

std::optional<QImage> XDisplay::WaitStill(WindowId window, std::chrono::milliseconds limit) {
    return WaitUnchanged(limit, std::chrono::milliseconds(50), [&] { return Grab(window); });
}

std::optional<QImage> XDisplay::WaitChange(WindowId window, const QImage& from,
                                           std::chrono::milliseconds limit) {
    // Fixed before the first wait so that both waits share one limit: of 10 s, a change seen after
    // 3 s leaves 7 s to come to rest.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const bool changed = PollUntil(limit, [&] {
        const QImage now = Grab(window);
        // A null image means the window could not be read, which must not pass for a change.
        return !now.isNull() && now != from;
    });
    if (!changed) {
        return std::nullopt;
    }
    return WaitStill(window, std::chrono::duration_cast<std::chrono::milliseconds>(
                                 deadline - std::chrono::steady_clock::now()));
}

// ---------------------------------------------------------------------------------
// Input

void XDisplay::MoveTo(WindowId window, QPoint at) {
    int x = 0, y = 0;
    Window child = 0;
    // XTEST takes screen positions, so the point is translated from the window's coordinates to
    // the root's.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), at.x(), at.y(), &x, &y,
                          &child);
    MoveToScreen({x, y});
}

void XDisplay::MoveToScreen(QPoint at) {
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    Sync();
}

void XDisplay::Button(int button, bool down) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    Sync();
}

void XDisplay::Click(int button, int count, std::chrono::milliseconds gap) {
    for (int i = 0; i < count; ++i) {
        // The gap lies between clicks only: a count of 2 gives press, release, 80 ms by default,
        // press, release.
        if (i > 0) {
            std::this_thread::sleep_for(gap);
        }
        Button(button, true);
        Button(button, false);
    }
}

unsigned XDisplay::KeyCode(const std::string& keysym) {
    const KeySym sym = XStringToKeysym(keysym.c_str());
    if (sym == NoSymbol) {
        throw std::invalid_argument("no keysym " + keysym);
    }
    // A key is found by whichever symbol it carries, and no modifier is pressed for it: "A" yields
    // the same key as "a", so a capital needs the chord "Shift+a".
    if (const ::KeyCode code = XKeysymToKeycode(display_, sym); code != 0) {
        return code;
    }
    // Not on the keyboard: borrow a key code that carries nothing, as xdotool does.
    if (spareKeyCode_ == 0) {
        int min = 0, max = 0, perCode = 0;
        XDisplayKeycodes(display_, &min, &max);
        // One flat table with perCode symbols for each key code, starting at `min`. With min 8 and
        // perCode 7, symbol 3 of code 10 is at (10 - 8) * 7 + 3 = 17.
        const std::unique_ptr<KeySym, XFreeDeleter> map(
            XGetKeyboardMapping(display_, static_cast<::KeyCode>(min), max - min + 1, &perCode));
        // Searches from the highest code down and stops at the first one without symbols. The code
        // is remembered, so later calls skip the search.
        for (int code = max; code >= min && spareKeyCode_ == 0; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i) {
                empty = empty && map.get()[(code - min) * perCode + i] == NoSymbol;
            }
            if (empty) {
                spareKeyCode_ = static_cast<unsigned>(code);
            }
        }
        if (spareKeyCode_ == 0) {
            throw std::runtime_error("no spare key code for " + keysym);
        }
    }
    // The symbol fills both the plain and the shifted position, so a held Shift does not alter it.
    KeySym syms[2] = {sym, sym};
    // The one spare code is rebound for each borrowed keysym, so it carries the latest one, and
    // the binding stays on the server after this object is gone.
    XChangeKeyboardMapping(display_, static_cast<int>(spareKeyCode_), 2, syms, 1);
    // The server tells every client of the new map as it changes it, before it handles
    // the key events that follow, and a client reads its events in order: the game knows
    // the key's new symbol by the time its press arrives.
    Sync();
    return spareKeyCode_;
}

void XDisplay::KeyEvent(const std::string& keysym, bool down) {
    // The key code is looked up for the press and again for the release, and both must come to the
    // same code or the key would stay down.
    XTestFakeKeyEvent(display_, KeyCode(keysym), down ? True : False, CurrentTime);
    Sync();
}

void XDisplay::Key(const std::string& keys) {
    std::vector<std::string> chord;
    std::istringstream parts(keys);
    // The plus sign is the separator, so that key itself has to be given by its keysym name,
    // "plus".
    for (std::string part; std::getline(parts, part, '+');) {
        // "Shift", "Control" and "Alt" are no keysym names, so the left-hand key stands for each:
        // "Shift+Tab" presses Shift_L and Tab, then releases Tab and Shift_L.
        chord.push_back(part == "Shift" || part == "Control" || part == "Alt" ? part + "_L" : part);
    }
    for (const std::string& k : chord) {
        KeyEvent(k, true);
    }
    for (auto k = chord.rbegin(); k != chord.rend(); ++k) {
        KeyEvent(*k, false);
    }
}

// ---------------------------------------------------------------------------------
// Messages

void XDisplay::Close(WindowId window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomOf("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(AtomOf("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, without the window manager taking part.
    XSendEvent(display_, window, False, NoEventMask, &event);
    Sync();
}

void XDisplay::Request(WindowId window, WmRequest request, bool add) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    // `add` has no effect on this request.
    if (request == WmRequest::Close) {
        event.xclient.message_type = AtomOf("_NET_CLOSE_WINDOW");
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2;  // from a pager or task bar
    } else {
        event.xclient.message_type = AtomOf("_NET_WM_STATE");
        event.xclient.data.l[0] = add ? 1 : 0;  // add or remove
        if (request == WmRequest::Maximize) {
            // One message may carry two states, so both directions are maximized in a single
            // request. The other requests leave the second slot 0 from the initialization.
            event.xclient.data.l[1] = static_cast<long>(AtomOf("_NET_WM_STATE_MAXIMIZED_VERT"));
            event.xclient.data.l[2] = static_cast<long>(AtomOf("_NET_WM_STATE_MAXIMIZED_HORZ"));
        } else {
            event.xclient.data.l[1] = static_cast<long>(AtomOf(request == WmRequest::Fullscreen
                                                                   ? "_NET_WM_STATE_FULLSCREEN"
                                                                   : "_NET_WM_STATE_ABOVE"));
        }
        // The same source mark as for closing, which this message has in its fourth slot.
        event.xclient.data.l[3] = 2;
    }
    // Sent to the root with these masks, the message reaches the window manager, which selects for
    // them there; the window it is about is named in the event itself.
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    Sync();
}

void XDisplay::Sync() {
    // False keeps events that have already arrived in the queue instead of discarding them.
    XSync(display_, False);
}

}  // namespace e2e
