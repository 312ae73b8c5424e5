// The one record an install keeps on disk while it is under way, so that the next start can finish or undo it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/InstallFiles.h"
#include "platform/Exception.h"

// One file the release brings, its path relative to the installation folder.
struct TJournalFile {
  std::string RelativePath;
  bool ReplacesOld = false;  // an installed file of that name is set aside, and put back on undo
  int64_t Size = 0;          // of the new file, to tell a whole one from a torn one
  uint32_t Crc = 0;
};

// Prepared: the new files are staged and whole, some may be in place. Committed: all are.
// RollingBack: a committed install is being undone; only putting the old files back can end it.
enum class TJournalState { Prepared, Committed, RollingBack };

struct TJournal {
  TJournalState State = TJournalState::Prepared;
  std::vector<TJournalFile> Files;
  // Folders of the installation that the release creates, each before those it holds.
  std::vector<std::string> NewFolders;
};

// Replaces the journal at Path as one step that a power cut cannot tear: written beside it,
// flushed, renamed over it, and its folder flushed. False when any of that failed.
bool WriteJournal(const std::string& Path, const TJournal& Journal, TInstallFiles& Files = SystemInstallFiles());

class EJournalUnreadable : public Exception {
public:
  EJournalUnreadable() : Exception("Journal de mise à jour illisible.") {}
};

// The journal at Path; nullopt when no file is there. A file that is not a whole journal
// raises EJournalUnreadable.
std::optional<TJournal> ReadJournal(const std::string& Path, TInstallFiles& Files = SystemInstallFiles());

// Where WriteJournal writes before the rename; a leftover there never holds a journal in force.
std::string JournalScratchPath(const std::string& Path);
