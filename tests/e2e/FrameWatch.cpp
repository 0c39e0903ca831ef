// Test and benchmark helper: watches a rectangle of an X window and records every frame
// drawn into it, as the X server sees it (through the DAMAGE extension), optionally
// after making a press or a key itself (through XTEST), so that it knows when the
// input was made.
//   framewatch <window id> <x> <y> <width> <height> <output dir> [options]
//     --press X Y   a press and release of button 1 at (X, Y) of the window
//     --key NAME    a press and release of the key with that keysym name ("Right")
//     --frames N    stop after N frames
//     --quiet MS    stop once no frame has come for MS milliseconds (default 500)
//     --no-pixels   record the times only, reading no pixels back
// Writes <output dir>/times.txt, one line per frame: the microseconds from the input
// (or from the start) until the server reported it, then 1 if the rectangle's pixels
// differ from those after the frame before (0 if not, - when not read); and
// frame-NNN.ppm, the rectangle's pixels after each frame that changed them. Prints the number of
// frames. Gives up after 10 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string out;
    bool press = false;
    int pressX = 0, pressY = 0;
    std::string key;
    int frames = 0;
    int quietMs = 500;
    bool pixels = true;
};

int Usage(const char* name) {
    std::fprintf(stderr,
                 "usage: %s <window> <x> <y> <width> <height> <output dir> [--press X Y] "
                 "[--key NAME] [--frames N] [--quiet MS] [--no-pixels]\n",
                 name);
    return 2;
}

// The rectangle's pixels, as "#RRGGBB" bytes in rows; empty if it cannot be read.
std::vector<unsigned char> Grab(Display* display, const Options& o) {
    XImage* image = XGetImage(display, o.window, o.x, o.y, static_cast<unsigned>(o.width),
                              static_cast<unsigned>(o.height), AllPlanes, ZPixmap);
    std::vector<unsigned char> rgb;
    if (image == nullptr) {
        return rgb;
    }
    rgb.reserve(static_cast<std::size_t>(o.width) * o.height * 3);
    for (int y = 0; y < o.height; ++y) {
        for (int x = 0; x < o.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            rgb.push_back(static_cast<unsigned char>((p >> 16) & 0xFF));
            rgb.push_back(static_cast<unsigned char>((p >> 8) & 0xFF));
            rgb.push_back(static_cast<unsigned char>(p & 0xFF));
        }
    }
    XDestroyImage(image);
    return rgb;
}

void WritePpm(const std::string& path, const Options& o, const std::vector<unsigned char>& rgb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", o.width, o.height);
    std::fwrite(rgb.data(), 1, rgb.size(), f);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        return Usage(argv[0]);
    }
    Options o;
    o.window = std::strtoul(argv[1], nullptr, 0);
    o.x = std::atoi(argv[2]);
    o.y = std::atoi(argv[3]);
    o.width = std::atoi(argv[4]);
    o.height = std::atoi(argv[5]);
    o.out = argv[6];
    for (int i = 7; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--press" && i + 2 < argc) {
            o.press = true;
            o.pressX = std::atoi(argv[++i]);
            o.pressY = std::atoi(argv[++i]);
        } else if (a == "--key" && i + 1 < argc) {
            o.key = argv[++i];
        } else if (a == "--frames" && i + 1 < argc) {
            o.frames = std::atoi(argv[++i]);
        } else if (a == "--quiet" && i + 1 < argc) {
            o.quietMs = std::atoi(argv[++i]);
        } else if (a == "--no-pixels") {
            o.pixels = false;
        } else {
            return Usage(argv[0]);
        }
    }
    if (o.width <= 0 || o.height <= 0) {
        return Usage(argv[0]);
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "framewatch: cannot open the X display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0, major = 0, minor = 0, xtestEvent = 0, xtestError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "framewatch: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    XDamageCreate(display, o.window, XDamageReportRawRectangles);
    // A new damage object first reports the whole window: that is no frame.
    XSync(display, False);
    while (XPending(display) != 0) {
        XEvent event;
        XNextEvent(display, &event);
    }

    // The input, made by this program so that its time is known.
    const Clock::time_point start = Clock::now();
    if (o.press) {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display, o.window, DefaultRootWindow(display), o.pressX, o.pressY,
                              &rootX, &rootY, &child);
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else if (!o.key.empty()) {
        const KeySym sym = XStringToKeysym(o.key.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "framewatch: no key %s\n", o.key.c_str());
            return 2;
        }
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XFlush(display);

    std::string times;
    std::vector<unsigned char> last = o.pixels ? Grab(display, o) : std::vector<unsigned char>();
    int frames = 0;
    int saved = 0;
    Clock::time_point lastFrame = start;
    const auto limit = start + std::chrono::seconds(10);
    while (Clock::now() < limit && (o.frames == 0 || frames < o.frames)) {
        if (XPending(display) == 0) {
            const auto quietEnd = lastFrame + std::chrono::milliseconds(o.quietMs);
            const auto now = Clock::now();
            if (frames > 0 && now >= quietEnd) {
                break;
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                (frames > 0 ? quietEnd : limit) - now);
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(wait.count()) + 1);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != damageEvent + XDamageNotify) {
            continue;
        }
        const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
        const XRectangle& r = damage->area;
        const bool inside = r.x < o.x + o.width && r.x + r.width > o.x && r.y < o.y + o.height &&
                            r.y + r.height > o.y;
        if (!inside) {
            continue;
        }
        lastFrame = Clock::now();
        ++frames;
        times += std::to_string(
            std::chrono::duration_cast<std::chrono::microseconds>(lastFrame - start).count());
        if (!o.pixels) {
            times += " -\n";
            continue;
        }
        std::vector<unsigned char> now = Grab(display, o);
        times += now != last ? " 1\n" : " 0\n";
        if (now != last) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%03d.ppm", ++saved);
            WritePpm(o.out + name, o, now);
            last = std::move(now);
        }
    }
    FILE* f = std::fopen((o.out + "/times.txt").c_str(), "w");
    if (f != nullptr) {
        std::fputs(times.c_str(), f);
        std::fclose(f);
    }
    std::printf("%d\n", frames);
    XCloseDisplay(display);
    return 0;
}
