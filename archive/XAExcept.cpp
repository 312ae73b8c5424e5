// The component's error texts: the message table formatted with the failure's arguments.
#include "archive/XAExcept.h"

#include <cstdio>
#include <string>

namespace {

// Numbers are printed in decimal without padding.
std::string ArgText(const TXAFormatArg& Arg) { return Arg.IsText ? Arg.Text : std::to_string(Arg.Number); }

// printf-like %s and %d; a placeholder without an argument is kept as written.
std::string FormatText(const std::string& Text, const std::vector<TXAFormatArg>& Args) {
  std::string result;
  size_t next = 0;
  // Only %s, %d and %% are read: any other "%", or one at the end, is copied as it is. %s and %d
  // each take the next argument, whatever its kind.
  for (size_t i = 0; i < Text.size(); ++i) {
    char c = Text[i];
    char spec = i + 1 < Text.size() ? Text[i + 1] : '\0';
    if (c != '%' || (spec != 's' && spec != 'd' && spec != '%')) {
      result += c;
      continue;
    }
    // Steps over the letter after "%".
    ++i;
    if (spec == '%')
      result += '%';
    else if (next < Args.size())
      result += ArgText(Args[next++]);
    else
      result += {'%', spec};
  }
  return result;
}

// Pads to five digits with zeros: 8 gives "00008"; longer numbers are not cut.
std::string ZeroPadded(int32_t Number) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%5d", static_cast<int>(Number));
  std::string text = buffer;
  for (char& c : text)
    if (c == ' ') c = '0';
  return text;
}

std::string BuildMessage(const std::string& Text, int32_t NativeError, const TComponent* Component) {
  std::string message = Text;
  // The component's name leads the message only when it has one.
  if (Component && !Component->Name.empty()) message = Component->Name + ": " + message;
  return message + " - Native error: " + ZeroPadded(NativeError);
}

}  // namespace

// The table text is kept raw, so a "%s" in it shows as written.
EXAException::EXAException(int32_t NativeError, const TComponent* Component)
    : Exception(BuildMessage(XAMessageText(XAErrorCodeOf(NativeError)), NativeError, Component)),
      ErrorCode(XAErrorCodeOf(NativeError)),
      NativeError(NativeError) {}

EXAException::EXAException(int32_t NativeError, const std::vector<TXAFormatArg>& Args, const TComponent* Component)
    : Exception(BuildMessage(FormatText(XAMessageText(XAErrorCodeOf(NativeError)), Args), NativeError, Component)),
      ErrorCode(XAErrorCodeOf(NativeError)),
      NativeError(NativeError),
      Subject(!Args.empty() && Args[0].IsText ? Args[0].Text : std::string()) {}

// The status's subject is the one %s argument; its reason is copied after construction and is not
// part of the message.
EXAException::EXAException(const TXAStatus& Failure, const TComponent* Component)
    : EXAException(
          Failure.NativeError(),
          Failure.Subject().empty() ? std::vector<TXAFormatArg>{} : std::vector<TXAFormatArg>{Failure.Subject()},
          Component) {
  Reason = Failure.Reason();
}

// Deflate64 maps to Unsupported, bad item data to DamagedData, file or folder creation to
// SystemFailure, and every other native error to ArchiveFailure; the native error, reason and
// subject carry over unchanged.
TXAStatus StatusOf(const EXAException& Failure) {
  using enum TXAStatus::TCode;
  switch (Failure.NativeError) {
    case neDeflate64:
      return TXAStatus::Failure(Unsupported, Failure.NativeError, Failure.Reason, Failure.Subject);
    case neBadItemData:
      return TXAStatus::Failure(DamagedData, Failure.NativeError, Failure.Reason, Failure.Subject);
    case neCannotCreateFile:
    case neCannotCreateDir:
      return TXAStatus::Failure(SystemFailure, Failure.NativeError, Failure.Reason, Failure.Subject);
    default:
      return TXAStatus::Failure(ArchiveFailure, Failure.NativeError, Failure.Reason, Failure.Subject);
  }
}
