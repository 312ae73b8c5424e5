// The system clock on POSIX: the local time with milliseconds, and pauses that signals do not cut short.
#include <cerrno>
#include <ctime>

#include "platform/DateTime.h"
#include "platform/posix/LocalDosTime.h"

TDateTime Now() {
  timespec time{};
  clock_gettime(CLOCK_REALTIME, &time);
  return UnixToLocalDateTime(time);
}

void SleepMs(unsigned Milliseconds) {
  timespec left{static_cast<time_t>(Milliseconds / 1000), static_cast<long>(Milliseconds % 1000) * 1000000};
  while (nanosleep(&left, &left) == -1 && errno == EINTR) {
  }
}
