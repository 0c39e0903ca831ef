// End-to-end harness: waits that poll instead of sleeping.
#pragma once

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

namespace e2e {

// `limit` stretched by how busy the machine is now: by the tasks that want a CPU (those
// running or ready this moment, or the last minute's average, whichever is more) over the
// CPUs there are, when they are more. A wait for a program that shares the machine with a
// whole test suite then waits longer instead of failing.
inline std::chrono::milliseconds Scaled(std::chrono::milliseconds limit) {
    std::ifstream loadavg("/proc/loadavg");
    double average = 0;  // of the last minute
    double longer = 0;
    double running = 0;  // "0.52 0.58 0.59 3/702 ...": 3 running or ready
    loadavg >> average >> longer >> longer >> running;
    const double cpus = std::max(1U, std::thread::hardware_concurrency());
    const double factor = std::max({1.0, average / cpus, running / cpus});
    return std::chrono::milliseconds(
        static_cast<long long>(static_cast<double>(limit.count()) * factor));
}

// Calls `done` every `step` until it returns true or `limit` has passed; returns its
// last answer.
template <class F>
bool PollUntil(std::chrono::milliseconds limit, F&& done,
               std::chrono::milliseconds step = std::chrono::milliseconds(50)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(step);
    }
}

// Takes a picture with `grab` every `gap` until two in a row are the same, or until
// `limit` has passed; returns that picture, or nothing when it never stood still.
template <class Grab>
auto WaitUnchanged(std::chrono::milliseconds limit, std::chrono::milliseconds gap, Grab&& grab)
    -> std::optional<decltype(grab())> {
    std::optional<decltype(grab())> still;
    auto last = grab();
    PollUntil(
        limit,
        [&] {
            std::this_thread::sleep_for(gap);
            auto now = grab();
            const bool same = !now.isNull() && now == last;
            last = std::move(now);
            if (same) {
                still = last;
            }
            return same;
        },
        std::chrono::milliseconds(0));
    return still;
}

}  // namespace e2e
