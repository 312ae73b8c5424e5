// Ending the target program before the update overwrites its executable.
#pragma once
#include <string>

// Terminates the first running process whose executable file name equals Name, letters a to
// z compared without case; true only when one was found and its termination was accepted.
bool KillProcessByName(const std::string& Name);

// Whether a process whose executable file name equals Name runs, by the same rule.
bool ProcessByNameRuns(const std::string& Name);
