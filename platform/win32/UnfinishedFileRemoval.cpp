// Removal of an unfinished file; console interrupts run their handler on a thread of their own.
#include <windows.h>

#include "platform/UnfinishedFiles.h"

void RemoveFileNamed(const char* Path) { DeleteFileA(Path); }
