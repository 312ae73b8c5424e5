// The Windows path delimiters, known at compile time for the loops over every name.
#pragma once

constexpr char PathDelim = '\\';
// ":" ends a drive letter.
constexpr const char* PathDelimiters = "\\:";
