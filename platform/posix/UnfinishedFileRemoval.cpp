// Removal of an unfinished file by unlink, which a signal handler may call.
#include <unistd.h>

#include "platform/UnfinishedFiles.h"

void RemoveFileNamed(const char* Path) { unlink(Path); }
