// DOS date and time words against Unix time, in the local zone's rules for that date.
#include "platform/posix/LocalDosTime.h"

bool LocalDosDateTimeToUnix(int32_t DosDateTime, time_t& Result) {
  uint32_t packed = static_cast<uint32_t>(DosDateTime);
  uint32_t datePart = packed >> 16, timePart = packed & 0xFFFF;
  int year = static_cast<int>(datePart >> 9) + 1980, month = (datePart >> 5) & 15, day = datePart & 31;
  int hour = timePart >> 11, minute = (timePart >> 5) & 63, second = (timePart & 31) * 2;
  TDateTime checked;
  if (!TryEncodeDate(year, month, day, checked) || hour > 23 || minute > 59 || second > 59) return false;
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // the zone's rule for that date decides summer time
  Result = mktime(&local);
  return Result != static_cast<time_t>(-1);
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
