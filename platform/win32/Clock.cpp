// The system clock on Windows: the local time with milliseconds, and pauses.
#include <windows.h>

#include "platform/DateTime.h"

TDateTime Now() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  TDateTime day = 0;
  TryEncodeDate(local.wYear, local.wMonth, local.wDay, day);
  return day + EncodeTime(local.wHour, local.wMinute, local.wSecond, local.wMilliseconds);
}

void SleepMs(unsigned Milliseconds) { Sleep(Milliseconds); }
