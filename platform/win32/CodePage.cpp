// Stored names converted to the ANSI code page on Windows.
#include "platform/CodePage.h"

#include <windows.h>

// winuser.h maps OemToAnsi to OemToCharA; the portable name must stay ours.
#undef OemToAnsi

std::string OemToAnsi(const std::string& Text) {
  if (Text.empty()) return Text;
  std::string result(Text.size(), '\0');
  OemToCharBuffA(Text.data(), result.data(), static_cast<DWORD>(Text.size()));
  return result;
}

namespace {

// Through UTF-16, the one form both code pages convert to and from.
std::string Recode(const std::string& Text, UINT From, UINT To) {
  if (Text.empty()) return Text;
  int wide = MultiByteToWideChar(From, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
  std::wstring buffer(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(From, 0, Text.data(), static_cast<int>(Text.size()), buffer.data(), wide);
  int narrow = WideCharToMultiByte(To, 0, buffer.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(narrow), '\0');
  WideCharToMultiByte(To, 0, buffer.data(), wide, result.data(), narrow, nullptr, nullptr);
  return result;
}

}  // namespace

bool SystemNamesAreUtf8() { return GetACP() == CP_UTF8; }

std::string Utf8ToAnsi(const std::string& Text) { return Recode(Text, CP_UTF8, CP_ACP); }

std::string AnsiToUtf8(const std::string& Text) { return Recode(Text, CP_ACP, CP_UTF8); }

size_t NextCharacter(const std::string& Text, size_t At) {
  const bool pair = IsDBCSLeadByte(static_cast<BYTE>(Text[At])) && At + 1 < Text.size();
  return At + (pair ? 2 : 1);
}
