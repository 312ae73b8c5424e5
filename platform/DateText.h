// Dates as text, in the locale's short format, for comparing release dates.
#pragma once
#include <string>

#include "platform/DateTime.h"
#include "platform/Exception.h"
#include "platform/FormatSettings.h"

// A text that cannot be converted to the value asked for.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// The date part of Value in the short date format: d, M and y pictures ("dd/MM/yyyy"), "/" for
// the date separator, quoted text as it is.
std::string DateToStr(TDateTime Value);
std::string DateToStr(TDateTime Value, const TFormatSettings& Settings);

// Reads a date of day, month and year numbers in the order of the short date format; a one- or
// two-digit year falls in the hundred years that begin 50 years before ThisYear. A text that
// format does not read is still read as an ISO 8601 date, so one page serves every locale.
// Raises EConvertError "'S' n'est pas une date correcte".
TDateTime StrToDate(const std::string& S);
TDateTime StrToDate(const std::string& S, const TFormatSettings& Settings, int ThisYear);

// Exactly YYYY-MM-DD, a real calendar day; false for anything else.
bool TryIsoStrToDate(const std::string& S, TDateTime& Result);
std::string DateToIsoStr(TDateTime Value);
