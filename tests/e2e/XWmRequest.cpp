// Test helper: asks the window manager for something about a window, the way a task
// bar or a key binding does, with a client message to the root window.
//   xwmrequest close <window id>        _NET_CLOSE_WINDOW
//   xwmrequest fullscreen <window id>   _NET_WM_STATE add _NET_WM_STATE_FULLSCREEN
//   xwmrequest maximize <window id>     _NET_WM_STATE add both _NET_WM_STATE_MAXIMIZED_*
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s close|fullscreen|maximize <window id>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xwmrequest: cannot open the X display\n");
        return 1;
    }
    auto atom = [display](const char* name) {
        return static_cast<long>(XInternAtom(display, name, False));
    };
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(argv[2], nullptr, 0);
    event.xclient.format = 32;
    const char* what = argv[1];
    if (std::strcmp(what, "close") == 0) {
        event.xclient.message_type = atom("_NET_CLOSE_WINDOW");
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2;  // from a pager or task bar
    } else if (std::strcmp(what, "fullscreen") == 0 || std::strcmp(what, "maximize") == 0) {
        bool full = std::strcmp(what, "fullscreen") == 0;
        event.xclient.message_type = atom("_NET_WM_STATE");
        event.xclient.data.l[0] = 1;  // add
        event.xclient.data.l[1] =
            full ? atom("_NET_WM_STATE_FULLSCREEN") : atom("_NET_WM_STATE_MAXIMIZED_VERT");
        event.xclient.data.l[2] = full ? 0 : atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        event.xclient.data.l[3] = 2;
    } else {
        std::fprintf(stderr, "xwmrequest: unknown request %s\n", what);
        return 2;
    }
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XCloseDisplay(display);
    return 0;
}
