// End-to-end harness: frame timing through DAMAGE, and its statistics.
#include "tests/testkit/Frames.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <stdexcept>

namespace e2e {

using Clock = std::chrono::steady_clock;

FrameWatch::FrameWatch(XDisplay& x, WindowId window, QRect area)
    : x_(x), window_(window), area_(area) {
    int error = 0;
    if (!XDamageQueryExtension(x_.Handle(), &damageEvent_, &error)) {
        throw std::runtime_error("the X server lacks DAMAGE");
    }
    damage_ = XDamageCreate(x_.Handle(), window_, XDamageReportRawRectangles);
    // A new damage object first reports the whole window: that is no frame.
    Drain();
}

FrameWatch::~FrameWatch() {
    XDamageDestroy(x_.Handle(), damage_);
    x_.Sync();
}

void FrameWatch::Drain() {
    XSync(x_.Handle(), False);
    while (XPending(x_.Handle()) != 0) {
        XEvent event;
        XNextEvent(x_.Handle(), &event);
    }
}

FrameRecord FrameWatch::Record(const std::function<void()>& input, const FrameOptions& o) {
    Drain();
    FrameRecord record;
    const Clock::time_point start = Clock::now();
    if (input) {
        input();
    }
    XFlush(x_.Handle());
    QImage last = o.pixels ? x_.Grab(window_, area_) : QImage();
    Clock::time_point lastFrame = start;
    const Clock::time_point limit = start + o.limit;
    Display* display = x_.Handle();
    while (Clock::now() < limit &&
           (o.frames == 0 || static_cast<int>(record.frames.size()) < o.frames)) {
        if (XPending(display) == 0) {
            const auto quietEnd = lastFrame + o.quiet;
            const auto now = Clock::now();
            if (!record.frames.empty() && now >= quietEnd) {
                break;
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                (!record.frames.empty() ? quietEnd : limit) - now);
            if (!o.spin) {
                pollfd fd{ConnectionNumber(display), POLLIN, 0};
                poll(&fd, 1, static_cast<int>(wait.count()) + 1);
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != damageEvent_ + XDamageNotify) {
            continue;
        }
        const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
        const XRectangle& r = damage->area;
        const QRect rect(r.x, r.y, r.width, r.height);
        if (!area_.intersects(rect)) {
            continue;
        }
        lastFrame = Clock::now();
        Frame frame;
        frame.rect = rect;
        frame.at = std::chrono::duration_cast<std::chrono::microseconds>(lastFrame - start);
        if (o.pixels) {
            QImage now = x_.Grab(window_, area_);
            frame.changed = now != last;
            if (frame.changed) {
                record.pictures.push_back(now);
                last = std::move(now);
            }
        }
        record.frames.push_back(frame);
    }
    return record;
}

// ---------------------------------------------------------------------------------
// Statistics

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(static_cast<double>(values.size() - 1) * p / 100);
    return values[std::min(index, values.size() - 1)];
}

double Min(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Max(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::vector<double> Intervals(const std::vector<Frame>& frames) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        gaps.push_back(static_cast<double>((frames[i].at - frames[i - 1].at).count()) / 1000.0);
    }
    return gaps;
}

}  // namespace e2e
