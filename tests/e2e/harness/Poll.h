// End-to-end harness: waits that poll instead of sleeping.
#pragma once

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace e2e {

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
