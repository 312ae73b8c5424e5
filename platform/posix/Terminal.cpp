// The standard streams' kind through isatty; they carry bytes unchanged already.
#include "platform/Terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>

namespace {

// The terminal's settings while a line is read hidden, for a signal handler to put back.
termios Shown{};
volatile std::sig_atomic_t Hidden = 0;

}  // namespace

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

void UseBinaryStandardStreams() {}

bool ReadHiddenLine(const std::string& Prompt, std::string& Line) {
  if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) return false;
  // Echo goes off before the prompt shows, so that nothing typed after it is ever shown.
  const bool echoOff = tcgetattr(STDIN_FILENO, &Shown) == 0;
  if (echoOff) {
    termios hidden = Shown;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    Hidden = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
  }
  std::fputs(Prompt.c_str(), stderr);
  std::fflush(stderr);
  const bool read = bool(std::getline(std::cin, Line));
  if (echoOff) ShowTypingAgain();
  std::fputs("\n", stderr);
  return read;
}

void ShowTypingAgain() {
  if (Hidden == 0) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &Shown);
  Hidden = 0;
}
