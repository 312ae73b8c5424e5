// The common root of every failure, so one handler can report any of them.
#pragma once
#include <exception>
#include <string>

// The general failure kind with a message; every failure type of the system derives from it.
class Exception : public std::exception {
public:
  explicit Exception(std::string message, std::string reason = {})
      : Message(std::move(message)), Reason(std::move(reason)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
  // The system's own words where it refused ("No space left on device"), set where it refused
  // and carried unchanged by any failure raised on top; empty when it gave none.
  std::string Reason;
};
