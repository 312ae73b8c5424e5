// The system clock on POSIX: the local time with milliseconds, and pauses that signals do not cut short.
#include <cerrno>
#include <ctime>

#include "platform/DateTime.h"
#include "platform/posix/LocalDosTime.h"

TDateTime Now() {
  timespec Time{};
  clock_gettime(CLOCK_REALTIME, &Time);
  return UnixToLocalDateTime(Time);
}

void SleepMs(unsigned Milliseconds) {
  timespec Left{static_cast<time_t>(Milliseconds / 1000), static_cast<long>(Milliseconds % 1000) * 1000000};
  while (nanosleep(&Left, &Left) == -1 && errno == EINTR) {
  }
}
