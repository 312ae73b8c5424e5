// Removal of an unfinished file; console interrupts run their handler on a thread of their own.
#include <windows.h>

#include "platform/UnfinishedFiles.h"

void RemoveFileNamed(const char* Path) { DeleteFileA(Path); }

// Windows has no hangup or broken-pipe signal: a failed write to a pipe is an error like others.
void RemoveUnfinishedFilesOnHangup() {}

void WithEndingSignalsHeld(const std::function<void()>& Work) { Work(); }
