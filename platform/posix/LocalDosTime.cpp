// DOS date and time words against Unix time, in the local zone's rules for that date.
#include "platform/posix/LocalDosTime.h"

#include <cstdlib>
#include <string>

namespace {

time_t LocalToUnix(int Year, int Month, int Day, int Hour, int Minute, int Second) {
  tm local{};
  local.tm_year = Year - 1900;
  local.tm_mon = Month - 1;
  local.tm_mday = Day;
  local.tm_hour = Hour;
  local.tm_min = Minute;
  local.tm_sec = Second;
  local.tm_isdst = -1;  // the zone's rule for that date decides summer time
  return mktime(&local);
}

// mktime reads the zone's rules again at each call (a look at /etc/localtime), which costs as much
// as writing a small file. Each thread keeps the hours it converted whose offset does not change
// within them, for a second at most, so that a zone changed meanwhile is soon seen.
class THourStarts {
public:
  // -1 when the hour is not kept (or mktime refused it).
  time_t Find(uint32_t Hour) {
    ForgetWhenStale();
    const TEntry& entry = Entries[Hour % EntryCount];
    return entry.Hour == Hour ? entry.Start : -1;
  }
  void Keep(uint32_t Hour, time_t Start) { Entries[Hour % EntryCount] = {Hour, Start}; }

private:
  static constexpr uint32_t EntryCount = 256;
  struct TEntry {
    uint32_t Hour = UINT32_MAX;
    time_t Start = -1;
  };

  void ForgetWhenStale() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const char* zone = std::getenv("TZ");
    if (now.tv_sec == Second && (zone ? zone : "") == Zone && (zone != nullptr) == HasZone) return;
    Second = now.tv_sec;
    Zone = zone ? zone : "";
    HasZone = zone != nullptr;
    for (TEntry& entry : Entries) entry = {};
  }

  TEntry Entries[EntryCount];
  time_t Second = -1;
  std::string Zone;
  bool HasZone = false;
};

}  // namespace

bool LocalDosDateTimeToUnix(int32_t DosDateTime, time_t& Result) {
  uint32_t packed = static_cast<uint32_t>(DosDateTime);
  uint32_t datePart = packed >> 16, timePart = packed & 0xFFFF;
  int year = static_cast<int>(datePart >> 9) + 1980, month = (datePart >> 5) & 15, day = datePart & 31;
  int hour = timePart >> 11, minute = (timePart >> 5) & 63, second = (timePart & 31) * 2;
  TDateTime checked;
  if (!TryEncodeDate(year, month, day, checked) || hour > 23 || minute > 59 || second > 59) return false;
  thread_local THourStarts hourStarts;
  const uint32_t hourKey = datePart << 5 | static_cast<uint32_t>(hour);
  const time_t start = hourStarts.Find(hourKey);
  if (start != -1) {
    Result = start + minute * 60 + second;
    return true;
  }
  Result = LocalToUnix(year, month, day, hour, minute, second);
  if (Result == static_cast<time_t>(-1)) return false;
  // An hour is kept only when its first and last DOS times are as far apart as in any plain hour.
  const time_t first = LocalToUnix(year, month, day, hour, 0, 0), last = LocalToUnix(year, month, day, hour, 59, 58);
  if (first != -1 && last - first == 59 * 60 + 58) hourStarts.Keep(hourKey, first);
  return true;
}

int32_t UnixToLocalDosDateTime(time_t Time) {
  tm local{};
  if (!localtime_r(&Time, &local)) return -1;
  int year = local.tm_year + 1900;
  if (year < 1980 || year > 2107) return -1;
  uint32_t datePart = (year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday;
  uint32_t timePart = local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2;
  return static_cast<int32_t>(datePart << 16 | timePart);
}

TDateTime UnixToLocalDateTime(const timespec& Time) {
  tm local{};
  localtime_r(&Time.tv_sec, &local);
  TDateTime day = 0;
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, day);
  int milliSecond = static_cast<int>(Time.tv_nsec / 1000000);
  return day + EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, milliSecond);
}
