// Lets a test state which native error an action must fail with.
#pragma once
#include <cstdint>
#include <functional>

#include "archive/XAExcept.h"

namespace test {

// Native error raised by Action, or -1 when it raises none.
inline int32_t NativeErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EXAException& e) {
    return e.NativeError;
  }
  return -1;
}

// Native error of the failure that Action raises or ends with as its status, or -1 for neither.
inline int32_t StatusErrorOf(const std::function<TXAStatus()>& Action) {
  try {
    const TXAStatus status = Action();
    return status.IsFailure() ? status.NativeError() : -1;
  } catch (const EXAException& e) {
    return e.NativeError;
  }
}

}  // namespace test
