// End-to-end harness: waits that poll instead of sleeping.
#pragma once

#include <chrono>
#include <thread>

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

}  // namespace e2e
