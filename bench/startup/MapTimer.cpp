// Start-up probe: runs a program under the X server in DISPLAY and reports how long it
// takes from exec until its window is mapped with at least two 32×32 black areas
// drawn (the empty cells of the two board views), its resident memory two seconds
// after that, and the CPU time it uses while idle over the next two seconds.
//
//   map-timer <window title> <program> [args...]
//   prints: startup_ms=<ms> rss_kib=<KiB> idle_cpu_ms=<ms>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Scans the status file for the VmRSS line; stol skips the blanks after the colon and stops at the
// unit. The result is -1 when no such line is found, as when the process has already gone.
long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// User plus system time the process has used so far, so a caller needs the difference of two calls
// to get the use over a period.
double CpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or parentheses, so the
    // fields are counted from the last closing one.
    const auto close = all.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(all.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) {
        fields >> skip;  // state .. cmajflt
    }
    long utime = 0;
    long stime = 0;
    fields >> utime >> stime;
    // Clock ticks to milliseconds: at 100 ticks a second, 3 ticks give 30 ms, and nothing finer
    // than 10 ms shows.
    return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool NameMatches(Display* display, Window window, const char* title) {
    char* name = nullptr;
    bool match = false;
    if (XFetchName(display, window, &name) && name != nullptr) {
        match = std::strcmp(name, title) == 0;
        XFree(name);
    }
    return match;
}

// Counts black pixels over the whole window, wherever they lie. A window not yet viewable or an
// image not obtained counts as 0, so the polling in main simply tries again.
long BlackPixels(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        return 0;
    }
    XImage* image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return 0;
    }
    long count = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            // The mask keeps the 24 colour bits, so that whatever a deeper pixel holds above them
            // does not matter.
            if ((XGetPixel(image, x, y) & 0xffffff) == 0) {
                ++count;
            }
        }
    }
    XDestroyImage(image);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <window title> <program> [args...]\n", argv[0]);
        return 2;
    }
    const char* title = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "map-timer: cannot open the X display\n");
        return 1;
    }
    // Asked for before the fork, and pushed through to the server by XSync, so that the child
    // cannot map its window before the events are being reported.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("exec");
        // Leaves without running the exit handlers or flushing the stdio buffers copied from the
        // parent.
        _exit(127);
    }

    Window window = 0;
    while (window == 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && NameMatches(display, event.xmap.window, title)) {
            window = event.xmap.window;
        }
    }
    // Two cells make 2 * 32 * 32 = 2048 pixels. Each round costs a full window grab besides the 1
    // ms sleep, which limits how finely the start-up time is resolved.
    while (BlackPixels(display, window) < 2L * 32 * 32) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto drawn = Clock::now();

    std::this_thread::sleep_until(drawn + std::chrono::seconds(2));
    const long rss = ResidentKib(child);
    const double cpuBefore = CpuMs(child);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double idleCpu = CpuMs(child) - cpuBefore;

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);

    const double ms = std::chrono::duration<double, std::milli>(drawn - start).count();
    std::printf("startup_ms=%.1f rss_kib=%ld idle_cpu_ms=%.0f\n", ms, rss, idleCpu);
    return 0;
}
