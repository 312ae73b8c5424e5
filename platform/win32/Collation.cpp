// The user's collation and case rules on Windows.
#include "platform/Collation.h"

#include <windows.h>

uint32_t UserDefaultLocaleId() { return GetUserDefaultLCID(); }

// Each character is compared as a one-character string; a failed call returns 0, which gives
// false.
bool CollatesBefore(char A, char B) { return CompareStringA(GetUserDefaultLCID(), 0, &A, 1, &B, 1) == CSTR_LESS_THAN; }

bool CollatesEqualIgnoreCase(char A, char B) {
  return CompareStringA(GetUserDefaultLCID(), NORM_IGNORECASE, &A, 1, &B, 1) == CSTR_EQUAL;
}

char AnsiUpperChar(char C) {
  // The copy C is converted in place.
  CharUpperBuffA(&C, 1);
  return C;
}

std::string AnsiLowerCase(const std::string& Text) {
  std::string lower = Text;
  if (!lower.empty()) CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
  return lower;
}
