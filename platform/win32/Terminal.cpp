// Standard output's kind through the C runtime's _isatty.
#include "platform/Terminal.h"

#include <io.h>

bool StandardOutputIsTerminal() { return _isatty(1) != 0; }
