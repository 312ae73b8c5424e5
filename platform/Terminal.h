// Whether the program talks to a person at a terminal.
#pragma once

// True when standard output is a terminal, where progress shown in place is welcome.
bool StandardOutputIsTerminal();
