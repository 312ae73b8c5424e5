// The short date format of the user's Windows locale.
#include "platform/FormatSettings.h"

#include <windows.h>

namespace {

// GetLocaleInfoA counts the terminating null, so a length above 1 means non-empty text, which is
// kept without the null; failure or empty text gives Default.
std::string LocaleText(LCTYPE Type, const char* Default) {
  char buffer[128];
  int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, Type, buffer, sizeof buffer);
  return length > 1 ? std::string(buffer, static_cast<size_t>(length - 1)) : Default;
}

// Only the separator's first character is kept; indexing is valid because the result is never
// empty.
TFormatSettings LoadFromLocale() { return {LocaleText(LOCALE_SSHORTDATE, "M/d/yy"), LocaleText(LOCALE_SDATE, "/")[0]}; }

}  // namespace

TFormatSettings& FormatSettings() {
  // Read from the locale once, on the first call; every caller shares and may change this one
  // object.
  static TFormatSettings settings = LoadFromLocale();
  return settings;
}
