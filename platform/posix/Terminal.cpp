// The standard streams' kind through isatty; they carry bytes unchanged already.
#include "platform/Terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

void UseBinaryStandardStreams() {}

bool ReadHiddenLine(const std::string& Prompt, std::string& Line) {
  if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) return false;
  // Echo goes off before the prompt shows, so that nothing typed after it is ever shown.
  termios shown{};
  const bool echoOff = tcgetattr(STDIN_FILENO, &shown) == 0;
  if (echoOff) {
    termios hidden = shown;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
  }
  std::fputs(Prompt.c_str(), stderr);
  std::fflush(stderr);
  const bool read = bool(std::getline(std::cin, Line));
  if (echoOff) tcsetattr(STDIN_FILENO, TCSANOW, &shown);
  std::fputs("\n", stderr);
  return read;
}
