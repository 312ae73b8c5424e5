// Removal of an unfinished file by unlink, which a signal handler may call.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "platform/UnfinishedFiles.h"

namespace {

extern "C" void RemoveAndEndBySignal(int Signal) {
  StopMakingFiles();
  RemoveUnfinishedFiles();
  // Blocked while this handler runs, the signal is taken again by its default action on return.
  signal(Signal, SIG_DFL);
  raise(Signal);
}

}  // namespace

void RemoveFileNamed(const char* Path) { unlink(Path); }

void RemoveUnfinishedFilesOnHangup() {
  for (const int end : {SIGHUP, SIGPIPE}) {
    struct sigaction current = {};
    // A signal ignored by whoever started the process stays ignored.
    if (sigaction(end, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(end, RemoveAndEndBySignal);
  }
}

void WithEndingSignalsHeld(const std::function<void()>& Work) {
  sigset_t ending, saved;
  sigemptyset(&ending);
  for (const int end : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, end);
  pthread_sigmask(SIG_BLOCK, &ending, &saved);
  struct TRestore {
    const sigset_t& Mask;
    ~TRestore() { pthread_sigmask(SIG_SETMASK, &Mask, nullptr); }
  } restore{saved};
  Work();
}
