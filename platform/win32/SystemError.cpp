// The system's words for a failure, put into the messages of file errors.
#include "platform/win32/SystemError.h"

std::string SystemErrorMessage(DWORD Error) {
  char buffer[512];
  DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                     nullptr, Error, 0, buffer, sizeof buffer, nullptr);
  while (length > 0 && (static_cast<unsigned char>(buffer[length - 1]) <= ' ' || buffer[length - 1] == '.')) --length;
  return std::string(buffer, length);
}
