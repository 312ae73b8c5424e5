// Files being written that an interrupted process must not leave behind.
#pragma once
#include <string>

// Marks a file as unfinished for its lifetime: a process ended by a signal removes it first.
class TUnfinishedFile {
public:
  explicit TUnfinishedFile(const std::string& Path);
  ~TUnfinishedFile();
  TUnfinishedFile(const TUnfinishedFile&) = delete;
  TUnfinishedFile& operator=(const TUnfinishedFile&) = delete;

private:
  int Slot;  // -1 when every slot was taken: the file is then left behind
};

// Removes every file still marked unfinished. Safe in a signal handler: it allocates nothing and
// takes no lock.
void RemoveUnfinishedFiles();

// The platform's removal of one file by name, safe in a signal handler.
void RemoveFileNamed(const char* Path);

// Signals that end the process unasked, a terminal closed or a reader gone from a pipe, remove
// the unfinished files first; the process still ends by the signal, as it would have.
void RemoveUnfinishedFilesOnHangup();
