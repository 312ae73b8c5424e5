// The standard streams' kind through isatty; they carry bytes unchanged already.
#include "platform/Terminal.h"

#include <unistd.h>

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

void UseBinaryStandardStreams() {}
