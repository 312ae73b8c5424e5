// Converting a C date picture into the locale format the date texts use.
#include "platform/FormatSettings.h"

#include <cctype>

namespace {

// The d/M/y picture of one strftime conversion; empty for those without a date part.
std::string PictureOf(char Conversion) {
  switch (Conversion) {
    case 'd':
      return "dd";
    case 'e':
      return "d";
    case 'm':
      return "MM";
    case 'y':
      return "yy";
    case 'Y':
      return "yyyy";
    case 'b':
    case 'h':
      return "MMM";
    case 'B':
      return "MMMM";
    case 'a':
      return "ddd";
    case 'A':
      return "dddd";
    case 'D':
      return "MM/dd/yy";
    case 'F':
      return "yyyy-MM-dd";
    case '%':
      return "%";
    default:
      return "";
  }
}

}  // namespace

TFormatSettings FormatSettingsFromStrftime(const std::string& Picture) {
  TFormatSettings result{"", '\0'};
  for (size_t i = 0; i < Picture.size(); ++i) {
    char c = Picture[i];
    if (c != '%') {
      result.ShortDateFormat += c;
      if (result.DateSeparator == '\0' && !std::isalnum(static_cast<unsigned char>(c)) && c != ' ')
        result.DateSeparator = c;
      continue;
    }
    // Alternative forms (%Ey, %Od) read as their plain conversion.
    if (i + 1 < Picture.size() && (Picture[i + 1] == 'E' || Picture[i + 1] == 'O')) ++i;
    if (i + 1 < Picture.size()) result.ShortDateFormat += PictureOf(Picture[++i]);
  }
  if (result.DateSeparator == '\0') {
    size_t found = result.ShortDateFormat.find_first_of("/-.");
    result.DateSeparator = found == std::string::npos ? '/' : result.ShortDateFormat[found];
  }
  if (result.ShortDateFormat.empty()) result.ShortDateFormat = "MM/dd/yy";
  return result;
}
