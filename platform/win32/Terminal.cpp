// The standard streams' kind through the C runtime's _isatty, and their binary mode.
#include "platform/Terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <iostream>

namespace {

// The console's mode while a line is read hidden, for an interrupt handler to put back.
DWORD Shown = 0;
volatile std::sig_atomic_t Hidden = 0;

}  // namespace

bool StandardErrorIsTerminal() { return _isatty(2) != 0; }

void UseBinaryStandardStreams() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
}

bool ReadHiddenLine(const std::string& Prompt, std::string& Line) {
  if (!_isatty(0) || !_isatty(2)) return false;
  // Echo goes off before the prompt shows, so that nothing typed after it is ever shown.
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const bool echoOff = GetConsoleMode(input, &Shown) != 0;
  if (echoOff) {
    Hidden = 1;
    SetConsoleMode(input, Shown & ~DWORD(ENABLE_ECHO_INPUT));
  }
  std::fputs(Prompt.c_str(), stderr);
  std::fflush(stderr);
  const bool read = bool(std::getline(std::cin, Line));
  if (echoOff) ShowTypingAgain();
  if (!Line.empty() && Line.back() == '\r') Line.pop_back();
  std::fputs("\n", stderr);
  return read;
}

void ShowTypingAgain() {
  if (Hidden == 0) return;
  SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), Shown);
  Hidden = 0;
}
