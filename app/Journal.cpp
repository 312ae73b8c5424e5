// The install journal as a small text file: a header, the state, one line a folder or file, an end mark.
#include "app/Journal.h"

#include <cstdio>
#include <sstream>

#include "platform/SafePath.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

const char* const Header = "maj-journal 1";
const char* const EndMark = "end";

// Paths are written with their length first, so that no character of a name can break a line.
void PutPath(std::ostream& Out, const std::string& Path) { Out << Path.size() << ' ' << Path; }

std::string TakePath(std::istream& In) {
  size_t length = 0;
  if (!(In >> length) || In.get() != ' ' || length > 65536) throw EJournalUnreadable();
  std::string path(length, '\0');
  if (!In.read(&path[0], static_cast<std::streamsize>(length))) throw EJournalUnreadable();
  // Recovery moves and deletes what the journal names: nothing outside the installation may be named.
  if (path.empty() || IsUnsafeStoredName(path)) throw EJournalUnreadable();
  // Windows also takes "/" as a delimiter: the link checks must see every folder on the way.
  return ToPathDelim(path);
}

const char* StateName(TJournalState State) {
  switch (State) {
    case TJournalState::Committed:
      return "committed";
    case TJournalState::RollingBack:
      return "rolling-back";
    case TJournalState::Prepared:
      break;
  }
  return "prepared";
}

std::string Text(const TJournal& Journal) {
  std::ostringstream out;
  out << Header << '\n' << "state " << StateName(Journal.State) << '\n';
  for (const std::string& folder : Journal.NewFolders) {
    out << "folder ";
    PutPath(out, folder);
    out << '\n';
  }
  for (const TJournalFile& file : Journal.Files) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(file.Crc));
    out << "file " << (file.ReplacesOld ? 1 : 0) << ' ' << file.Size << ' ' << crc << ' ';
    PutPath(out, file.RelativePath);
    out << '\n';
  }
  out << EndMark << '\n';
  return out.str();
}

TJournalFile TakeFile(std::istream& In) {
  TJournalFile file;
  int replaces = -1;
  std::string crc;
  if (!(In >> replaces >> file.Size >> crc) || (replaces != 0 && replaces != 1) || file.Size < 0 || crc.size() != 8 ||
      crc.find_first_not_of("0123456789abcdef") != std::string::npos || In.get() != ' ')
    throw EJournalUnreadable();
  file.ReplacesOld = replaces == 1;
  file.Crc = static_cast<uint32_t>(std::stoul(crc, nullptr, 16));
  file.RelativePath = TakePath(In);
  return file;
}

TJournal Parse(std::istream& In) {
  std::string line, word;
  if (!std::getline(In, line) || line != Header) throw EJournalUnreadable();
  TJournal journal;
  if (!std::getline(In, line)) throw EJournalUnreadable();
  if (line == "state committed")
    journal.State = TJournalState::Committed;
  else if (line == "state rolling-back")
    journal.State = TJournalState::RollingBack;
  else if (line != "state prepared")
    throw EJournalUnreadable();
  while (In >> word) {
    if (word == EndMark) {
      if (In.get() != '\n' || In.peek() != std::char_traits<char>::eof()) throw EJournalUnreadable();
      return journal;
    }
    if (word == "folder" && In.get() == ' ')
      journal.NewFolders.push_back(TakePath(In));
    else if (word == "file" && In.get() == ' ')
      journal.Files.push_back(TakeFile(In));
    else
      throw EJournalUnreadable();
    if (In.get() != '\n') throw EJournalUnreadable();
  }
  throw EJournalUnreadable();  // no end mark: not a whole journal
}

}  // namespace

std::string JournalScratchPath(const std::string& Path) { return Path + ".new"; }

bool WriteJournal(const std::string& Path, const TJournal& Journal, TInstallFiles& Files) {
  const std::string scratch = JournalScratchPath(Path);
  if (Files.Exists(scratch) && !Files.Delete(scratch)) return false;
  return Files.WriteNew(scratch, Text(Journal)) && Files.FlushFile(scratch) && Files.Rename(scratch, Path) &&
         Files.FlushFolder(ExtractFilePath(Path));
}

std::optional<TJournal> ReadJournal(const std::string& Path, TInstallFiles& Files) {
  if (!Files.IsFile(Path)) return std::nullopt;
  std::string bytes;
  if (!Files.Read(Path, [&](const char* Data, size_t Count) { bytes.append(Data, Count); })) throw EJournalUnreadable();
  std::istringstream in(bytes);
  return Parse(in);
}
