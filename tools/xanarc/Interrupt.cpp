// Signal handlers that leave no partial file behind.
#include "tools/xanarc/Interrupt.h"

#include <csignal>
#include <cstdlib>

#include "platform/Terminal.h"
#include "platform/UnfinishedFiles.h"
#include "tools/xanarc/Command.h"

namespace {

// New files are stopped before the unfinished ones are removed, so none appears after the removal.
// _Exit then ends without running exit handlers.
extern "C" void EndOnSignal(int) {
  StopMakingFiles();
  RemoveUnfinishedFiles();
  ShowTypingAgain();
  std::_Exit(ExitInterrupted);
}

}  // namespace

void EndCleanlyOnInterrupt() {
  std::signal(SIGINT, EndOnSignal);
  std::signal(SIGTERM, EndOnSignal);
  RemoveUnfinishedFilesOnHangup();
}
