// Whether the program talks to a person at a terminal, and the standard streams as bytes.
#pragma once
#include <string>

// True when standard error is a terminal, where progress shown in place is welcome.
bool StandardErrorIsTerminal();
// Standard input and output carry bytes unchanged (Windows would translate line ends).
void UseBinaryStandardStreams();
// When standard input and standard error are a terminal: writes Prompt on standard error, reads
// one line from standard input without showing what is typed, and gives it without its line
// end. False, with nothing asked, where no person is at a terminal, and at the input's end.
bool ReadHiddenLine(const std::string& Prompt, std::string& Line);
// Shows what is typed again where a ReadHiddenLine under way had hidden it; safe in a signal
// handler, for a program ended at the prompt.
void ShowTypingAgain();
