// The standard streams' kind through the C runtime's _isatty, and their binary mode.
#include "platform/Terminal.h"

#include <fcntl.h>
#include <io.h>

bool StandardErrorIsTerminal() { return _isatty(2) != 0; }

void UseBinaryStandardStreams() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
}
