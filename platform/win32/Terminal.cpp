// The standard streams' kind through the C runtime's _isatty, and their binary mode.
#include "platform/Terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

bool StandardErrorIsTerminal() { return _isatty(2) != 0; }

void UseBinaryStandardStreams() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
}

bool ReadHiddenLine(const std::string& Prompt, std::string& Line) {
  if (!_isatty(0) || !_isatty(2)) return false;
  // Echo goes off before the prompt shows, so that nothing typed after it is ever shown.
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD shown = 0;
  const bool echoOff = GetConsoleMode(input, &shown) != 0;
  if (echoOff) SetConsoleMode(input, shown & ~DWORD(ENABLE_ECHO_INPUT));
  std::fputs(Prompt.c_str(), stderr);
  std::fflush(stderr);
  const bool read = bool(std::getline(std::cin, Line));
  if (echoOff) SetConsoleMode(input, shown);
  if (!Line.empty() && Line.back() == '\r') Line.pop_back();
  std::fputs("\n", stderr);
  return read;
}
