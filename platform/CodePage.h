// Turning the code pages names are stored in into the text the system shows.
#pragma once
#include <string>

// <windows.h> maps OemToAnsi to OemToCharA; this header's OemToAnsi is its own.
#ifdef OemToAnsi
#undef OemToAnsi
#endif

// OEM to ANSI: Windows OemToCharBuffA; POSIX iconv from CP850 to UTF-8.
std::string OemToAnsi(const std::string& Text);
// UTF-8 (flag bit 11, Unicode Path extra) to ANSI: Windows converts to the ANSI code page,
// POSIX keeps the text as it is.
std::string Utf8ToAnsi(const std::string& Text);
// Whether the system's own names are UTF-8: POSIX, or Windows with UTF-8 as its ANSI code page.
bool SystemNamesAreUtf8();
// ANSI to UTF-8: Windows converts from the ANSI code page, POSIX keeps the text as it is.
std::string AnsiToUtf8(const std::string& Text);
// Where the character that begins at At ends, in the system's text: a whole UTF-8 sequence on
// POSIX, one character of the ANSI code page (a byte, or a double-byte pair) on Windows.
size_t NextCharacter(const std::string& Text, size_t At);
