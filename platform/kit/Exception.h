// platform: the class library's exception class. Raised at the edges (stored pictures,
// window designs); the application object shows its message.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}

    std::string Message() const { return what(); }
};
