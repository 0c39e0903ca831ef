// A whole number a test takes from its environment, such as a seed or a count to replay
// or to stretch a run with.
#pragma once

#include <cstdint>
#include <cstdlib>

// The value of the environment variable `name`, or `fallback` when it is unset or empty.
inline std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}
