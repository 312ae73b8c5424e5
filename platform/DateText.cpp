// Reading and writing dates as the user's locale writes them, two-digit years included.
#include "platform/DateText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// The order in which the short date format lists day, month and year; ScanDate assigns the numbers
// it reads by this order.
enum TDateOrder { doMDY, doDMY, doYMD };

// A one- or two-digit year lands in the hundred years that begin this many years before ThisYear.
// With ThisYear 2024 the range is 1974 to 2073, so "80" reads as 1980 and "30" as 2030.
constexpr int TwoDigitYearCenturyWindow = 50;

// The first of d, m, y or e in the format decides; none means month first.
TDateOrder DateOrder(const std::string& Format) {
  // Letters are compared upper-cased, so "MM" and "mm" both mean month. For "yyyy-MM-dd" the first
  // letter is Y, which gives doYMD.
  for (char c : Format) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'E':
      case 'Y':
        return doYMD;
      case 'M':
        return doMDY;
      case 'D':
        return doDMY;
    }
  }
  return doMDY;
}

// Pads with zeros to at least Digits digits and never cuts a longer value: Padded(7, 2) is "07",
// and 12345 stays five digits.
std::string Padded(int Value, int Digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", Digits, Value);
  return text;
}

// Day and month names of the C library's locale.
std::string NameOf(const char* Conversion, int Month, int WeekDay) {
  // The year and day of the month are filler. %a and %A name the day from tm_wday, and %b and %B
  // name the month from tm_mon.
  std::tm moment{};
  moment.tm_year = 100;
  moment.tm_mon = Month - 1;
  moment.tm_mday = 1;
  moment.tm_wday = WeekDay;
  char text[64];
  // strftime returns 0 when the name does not fit in 64 bytes, which gives an empty name.
  size_t length = std::strftime(text, sizeof text, Conversion, &moment);
  return std::string(text, length);
}

// 0 for Sunday; day 0 (30 December 1899) was a Saturday.
int WeekDay(TDateTime Value) {
  // floor rather than trunc, so a value before day 0 belongs to the day it falls in. The double
  // modulo keeps negative counts in 0..6: day 0 gives 6 (Saturday), day 1 gives 0, and day -1
  // gives 5.
  const long long day = static_cast<long long>(std::floor(Value));
  return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

// Counts the run case-insensitively, so "dD" is a run of 2. Start must lie inside Format.
size_t RunLength(const std::string& Format, size_t Start) {
  const int letter = std::toupper(static_cast<unsigned char>(Format[Start]));
  size_t end = Start;
  while (end < Format.size() && std::toupper(static_cast<unsigned char>(Format[end])) == letter) ++end;
  return end - Start;
}

// Holds a reference to the text, so the string must outlive the scanner. Pos only moves past what
// was accepted.
class TDateScanner {
public:
  TDateScanner(const std::string& Text) : S(Text) {}

  void SkipBlanks() {
    while (Pos < S.size() && S[Pos] == ' ') ++Pos;
  }
  // Digits are taken while the value read so far is below 1000.
  bool Number(int& Value, int& Digits) {
    SkipBlanks();
    Value = 0;
    Digits = 0;
    // "20245" stops after 2024, because the value has reached 1000. The trailing 5 is left over,
    // so AtEnd later fails.
    while (Pos < S.size() && std::isdigit(static_cast<unsigned char>(S[Pos])) && Value < 1000) {
      Value = Value * 10 + (S[Pos++] - '0');
      ++Digits;
    }
    return Digits > 0;
  }
  bool Char(char Expected) {
    SkipBlanks();
    // Blanks are skipped first, so "1 / 2" reads the same as "1/2".
    if (Pos >= S.size() || S[Pos] != Expected) return false;
    ++Pos;
    return true;
  }
  bool AtEnd() const { return Pos >= S.size(); }

private:
  const std::string& S;
  size_t Pos = 0;
};

bool ScanDate(const std::string& S, const TFormatSettings& Settings, int ThisYear, TDateTime& Result) {
  TDateScanner scan(S);
  const char separator = Settings.DateSeparator;
  int n1, n2, n3, l1, l2, l3;
  if (!scan.Number(n1, l1) || !scan.Char(separator) || !scan.Number(n2, l2)) return false;
  const TDateOrder order = DateOrder(Settings.ShortDateFormat);
  int year, month, day;
  // A third number means a full date. Without it, the two numbers are day and month of ThisYear.
  if (scan.Char(separator)) {
    if (!scan.Number(n3, l3)) return false;
    int yearDigits = l3;
    switch (order) {
      case doMDY:
        year = n3;
        month = n1;
        day = n2;
        break;
      case doDMY:
        year = n3;
        month = n2;
        day = n1;
        break;
      case doYMD:
        year = n1;
        month = n2;
        day = n3;
        yearDigits = l1;
        break;
    }
    // The digit count comes from whichever number held the year, so "0024" has 4 digits and stays
    // year 24. For "24": 1974 - 74 = 1900, giving 1924, which is below 1974 and becomes 2024.
    if (yearDigits <= 2) {
      const int centuryBase = ThisYear - TwoDigitYearCenturyWindow;
      year += centuryBase - centuryBase % 100;
      if (year < centuryBase) year += 100;
    }
  } else {
    // With two numbers, only day-first formats put the day first; MDY and YMD both read month then
    // day.
    year = ThisYear;
    day = order == doDMY ? n1 : n2;
    month = order == doDMY ? n2 : n1;
  }
  // A trailing separator is allowed, so "1/2/" is read.
  scan.Char(separator);
  scan.SkipBlanks();
  // TryEncodeDate rejects impossible days such as 31/02.
  return scan.AtEnd() && TryEncodeDate(year, month, day, Result);
}

}  // namespace

std::string DateToStr(TDateTime Value) { return DateToStr(Value, FormatSettings()); }

// Walks the format left to right, taking each letter run whole. Example: "dd/MM/yyyy" with
// separator "." gives "05.03.2024" for 5 March 2024.
std::string DateToStr(TDateTime Value, const TFormatSettings& Settings) {
  int year, month, day;
  DecodeDate(Value, year, month, day);
  const std::string& format = Settings.ShortDateFormat;
  std::string text;
  for (size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '"' || c == '\'') {
      const size_t close = format.find(c, i + 1);
      // An unclosed quote copies the rest of the format as text.
      const size_t end = close == std::string::npos ? format.size() : close;
      text += format.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (c == '/') {
      text += Settings.DateSeparator;
      ++i;
      continue;
    }
    const size_t run = RunLength(format, i);
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'D':
        text += run == 1   ? std::to_string(day)
                : run == 2 ? Padded(day, 2)
                           : NameOf(run == 3 ? "%a" : "%A", 1, WeekDay(Value));
        break;
      case 'M':
        text += run == 1   ? std::to_string(month)
                : run == 2 ? Padded(month, 2)
                           : NameOf(run == 3 ? "%b" : "%B", month, 0);
        break;
      case 'Y':
        // "y" and "yy" give the last two digits; three or more Y letters give four digits.
        text += run <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
        break;
      // Any other character, such as "-", is copied as many times as it repeats.
      default:
        text.append(run, c);
        break;
    }
    i += run;
  }
  return text;
}

TDateTime StrToDate(const std::string& S) { return StrToDate(S, FormatSettings(), CurrentYear()); }

TDateTime StrToDate(const std::string& S, const TFormatSettings& Settings, int ThisYear) {
  TDateTime result;
  // The ISO form is tried only when the locale form fails.
  if (!ScanDate(S, Settings, ThisYear, result) && !TryIsoStrToDate(S, result))
    throw EConvertError("'" + S + "' n'est pas une date correcte");
  return result;
}

bool TryIsoStrToDate(const std::string& S, TDateTime& Result) {
  static const std::string Shape = "dddd-dd-dd";
  // Checking the exact shape first means stoi only ever sees digit runs.
  if (S.size() != Shape.size()) return false;
  for (size_t i = 0; i < S.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(S[i]));
    if (Shape[i] == 'd' ? !digit : S[i] != '-') return false;
  }
  return TryEncodeDate(std::stoi(S.substr(0, 4)), std::stoi(S.substr(5, 2)), std::stoi(S.substr(8, 2)), Result);
}

std::string DateToIsoStr(TDateTime Value) {
  int year, month, day;
  DecodeDate(Value, year, month, day);
  // A value outside years 1 to 9999 decodes to zeros and gives "0000-00-00".
  return Padded(year, 4) + "-" + Padded(month, 2) + "-" + Padded(day, 2);
}
