// DOS date and time words against file times, in the local zone's rules for that date.
#include "platform/win32/LocalDosTime.h"

namespace {

// Uses the summer-time rule of the date itself, not of today.
bool ToLocalSystemTime(const FILETIME& Time, SYSTEMTIME& Local) {
  SYSTEMTIME utc;
  return FileTimeToSystemTime(&Time, &utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &Local);
}

}  // namespace

bool LocalDosDateTimeToFileTime(int32_t DosDateTime, FILETIME& Result) {
  uint32_t packed = static_cast<uint32_t>(DosDateTime);
  FILETIME localFileTime;
  SYSTEMTIME local, utc;
  return DosDateTimeToFileTime(static_cast<WORD>(packed >> 16), static_cast<WORD>(packed & 0xFFFF), &localFileTime) &&
         FileTimeToSystemTime(&localFileTime, &local) && TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) &&
         SystemTimeToFileTime(&utc, &Result);
}

int32_t FileTimeToLocalDosDateTime(const FILETIME& Time) {
  SYSTEMTIME local;
  FILETIME localFileTime;
  WORD datePart, timePart;
  if (!ToLocalSystemTime(Time, local) || !SystemTimeToFileTime(&local, &localFileTime) ||
      !FileTimeToDosDateTime(&localFileTime, &datePart, &timePart))
    return -1;
  return static_cast<int32_t>(static_cast<uint32_t>(datePart) << 16 | timePart);
}

TDateTime FileTimeToLocalDateTime(const FILETIME& Time) {
  SYSTEMTIME local;
  TDateTime day = 0;
  if (!ToLocalSystemTime(Time, local) || !TryEncodeDate(local.wYear, local.wMonth, local.wDay, day)) return 0;
  return day + EncodeTime(local.wHour, local.wMinute, local.wSecond, local.wMilliseconds);
}
