// The date picture of the user's LC_TIME locale.
#include "platform/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

namespace {

// The user's LC_TIME locale is looked up on its own, leaving the process's locale untouched.
TFormatSettings LoadFromLocale() {
  locale_t locale = newlocale(LC_TIME_MASK, "", nullptr);
  if (locale == nullptr) return FormatSettingsFromStrftime("%m/%d/%y");  // the C locale's picture
  TFormatSettings result = FormatSettingsFromStrftime(nl_langinfo_l(D_FMT, locale));
  freelocale(locale);
  return result;
}

}  // namespace

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = LoadFromLocale();
  return settings;
}
