// Whether the program talks to a person at a terminal, and the standard streams as bytes.
#pragma once

// True when standard error is a terminal, where progress shown in place is welcome.
bool StandardErrorIsTerminal();
// Standard input and output carry bytes unchanged (Windows would translate line ends).
void UseBinaryStandardStreams();
