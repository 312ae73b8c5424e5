// The current local time on POSIX, with milliseconds.
#include <ctime>

#include "platform/DateTime.h"
#include "platform/posix/LocalDosTime.h"

TDateTime Now() {
  timespec Time{};
  clock_gettime(CLOCK_REALTIME, &Time);
  return UnixToLocalDateTime(Time);
}
