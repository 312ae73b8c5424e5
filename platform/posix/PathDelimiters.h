// The POSIX path delimiter, known at compile time for the loops over every name.
#pragma once

constexpr char PathDelim = '/';
// ":" is an ordinary character on POSIX.
constexpr const char* PathDelimiters = "/";
