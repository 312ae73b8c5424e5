// Calendar arithmetic on day-count dates and the conversion from DOS date and time.
#include "platform/DateTime.h"

#include <cmath>

#include "platform/Exception.h"

namespace {

// Days from 1 January of year 1 to 30 December 1899.
constexpr int DateDelta = 693594;
// A time's fraction of a day is its milliseconds over this value: noon is 43200000 / 86400000 =
// 0.5.
constexpr double MSecsPerDay = 86400000.0;

// Month must be 1 to 12; the callers check it before calling.
int DaysInMonth(int Year, int Month) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool TryEncodeTime(int Hour, int Minute, int Second, int MilliSecond, TDateTime& Result) {
  if (Hour < 0 || Hour >= 24 || Minute < 0 || Minute >= 60 || Second < 0 || Second >= 60 || MilliSecond < 0 ||
      MilliSecond >= 1000)
    return false;
  // At most 86399999 milliseconds, which fits in an int.
  Result = (((Hour * 60 + Minute) * 60 + Second) * 1000 + MilliSecond) / MSecsPerDay;
  return true;
}

}  // namespace

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month)) return false;
  // The day of the year is counted only after all fields were checked.
  for (int m = 1; m < Month; ++m) Day += DaysInMonth(Year, m);
  int y = Year - 1;
  // Example: 1 January 1900 gives y = 1899 and 693135 + 474 - 18 + 4 + 1 - 693594 = 2, two days
  // after day 0.
  Result = y * 365 + y / 4 - y / 100 + y / 400 + Day - DateDelta;
  return true;
}

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day) {
  Year = Month = Day = 0;
  // trunc drops the time toward zero.
  double days = std::trunc(Value) + DateDelta;
  if (!(days > 0 && days <= 3652059))  // outside 1 January 1 .. 31 December 9999
    return;
  int d = static_cast<int>(days) - 1;  // days since 1 January of year 1
  int y = 1;
  // A 400-year cycle has 146097 days, a century 36524 and a 4-year cycle 1461.
  y += (d / 146097) * 400;
  d %= 146097;
  int centuries = d / 36524;
  // The last day of a 400-year cycle divides to 4 but belongs to the fourth century's leap year,
  // so it is clamped to 3. The same applies to day 366 of a leap year below.
  if (centuries == 4) centuries = 3;
  y += centuries * 100;
  d -= centuries * 36524;
  y += (d / 1461) * 4;
  d %= 1461;
  int years = d / 365;
  if (years == 4) years = 3;
  y += years;
  d -= years * 365;
  int m = 1;
  while (d >= DaysInMonth(y, m)) d -= DaysInMonth(y, m++);
  Year = y;
  Month = m;
  Day = d + 1;
}

TDateTime EncodeTime(int Hour, int Minute, int Second, int MilliSecond) {
  TDateTime result;
  if (!TryEncodeTime(Hour, Minute, Second, MilliSecond, result)) throw Exception("Invalid argument to time encode");
  return result;
}

int CurrentYear() {
  int year, month, day;
  DecodeDate(Now(), year, month, day);
  return year;
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime DosDateTimeToDateTime(int32_t DosDateTime) {
  uint32_t packed = static_cast<uint32_t>(DosDateTime);
  uint32_t datePart = packed >> 16, timePart = packed & 0xFFFF;
  TDateTime day, time;
  // The date holds the years since 1980 in bits 9-15, the month in 5-8 and the day in 0-4. The
  // time holds the hour in 11-15, the minute in 5-10 and half the seconds in 0-4. A month or day
  // of 0 fails.
  if (!TryEncodeDate(static_cast<int>(datePart >> 9) + 1980, (datePart >> 5) & 15, datePart & 31, day) ||
      !TryEncodeTime(timePart >> 11, (timePart >> 5) & 63, (timePart & 31) * 2, 0, time))
    throw Exception("Invalid argument to date encode");
  return day + time;
}

int32_t DateTimeToDosDateTime(TDateTime Value) {
  int year, month, day;
  DecodeDate(Value, year, month, day);
  // Seven bits of year reach 1980 + 127 = 2107.
  if (year < 1980 || year > 2107) return 0;  // no DOS form
  // Rounding can reach a full 86400000 ms, which the % 86400 wraps to 0 seconds.
  auto msecs = static_cast<int64_t>(std::llround(std::fabs(Value - std::trunc(Value)) * MSecsPerDay));
  int seconds = static_cast<int>(msecs / 1000 % 86400);
  uint32_t datePart = (year - 1980) << 9 | month << 5 | day;
  // Seconds are stored halved, so an odd second rounds down: 31 is stored as 15.
  uint32_t timePart = (seconds / 3600) << 11 | (seconds / 60 % 60) << 5 | (seconds % 60) / 2;
  return static_cast<int32_t>(datePart << 16 | timePart);
}
