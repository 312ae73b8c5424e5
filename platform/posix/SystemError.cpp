// The system's words for a failure, put into the messages of file errors.
#include "platform/posix/SystemError.h"

#include <cstring>

std::string SystemErrorMessage(int Error) {
  char buffer[256];
  // GNU strerror_r: may return a static text instead of filling the buffer.
  return strerror_r(Error, buffer, sizeof buffer);
}
