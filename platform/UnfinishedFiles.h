// Files being written that an interrupted process must not leave behind.
#pragma once
#include <functional>
#include <string>

// Marks a file as unfinished, from before it is made to the end of this object: a process ended
// by a signal removes it first. A clean-up that begins while the file is being made waits until
// the making has ended, so a file is never made unseen, nor is a file that was already there
// taken for the one being made.
class TUnfinishedFile {
public:
  // Marks Path as being made. Once the clean-up has begun nothing more may be made: then this
  // waits for the process to end.
  explicit TUnfinishedFile(const std::string& Path);
  ~TUnfinishedFile();
  TUnfinishedFile(const TUnfinishedFile&) = delete;
  TUnfinishedFile& operator=(const TUnfinishedFile&) = delete;

  // The file is made: from now on a clean-up removes it. Without this call the mark ends with
  // nothing removed (the path was taken by another file).
  void Made();

private:
  int Slot;  // -1 when every slot was taken: the file is then left behind
};

// Ends the making of files for the rest of the process: every later TUnfinishedFile waits for the
// end. Safe in a signal handler.
void StopMakingFiles();

// Removes every file marked unfinished and made, after waiting for those being made. Safe in a
// signal handler: it allocates nothing and takes no lock. The handler must not run on a thread
// that makes files (see HoldEndingSignals).
void RemoveUnfinishedFiles();

// The platform's removal of one file by name, safe in a signal handler.
void RemoveFileNamed(const char* Path);

// Signals that end the process unasked, a terminal closed or a reader gone from a pipe, remove
// the unfinished files first; the process still ends by the signal, as it would have.
void RemoveUnfinishedFilesOnHangup();

// Runs Work with the signals that end the process (interrupt, termination, hangup) kept from the
// calling thread; threads it starts keep them away for good. Those signals are then handled by a
// thread that makes no files, or that makes them only inside Work. Windows runs its console
// handler on a thread of its own and needs none of this.
void WithEndingSignalsHeld(const std::function<void()>& Work);
