// platform: the class library's exception, the one the program catches and shows.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};
