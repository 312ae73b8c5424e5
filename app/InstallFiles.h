// The file operations of an install behind one interface, as a storage engine keeps its
// environment: the system's by default, or a test's that cuts the power at any call.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

// Every virtual call goes to the system; the few helpers below are built on them only, so that a
// stand-in that overrides the calls sees every change an install makes.
class TInstallFiles {
public:
  virtual ~TInstallFiles() = default;

  // Looking; nothing changes.
  virtual bool Exists(const std::string& Path);  // anything at Path, a link too
  virtual bool IsFile(const std::string& Path);
  virtual bool IsFolder(const std::string& Path);
  virtual bool IsLink(const std::string& Path);  // the entry itself
  virtual bool ListTree(const std::string& Folder, std::vector<TTreeEntry>& Entries);
  // Hands the file's bytes to Sink piece by piece; false when it cannot be read.
  virtual bool Read(const std::string& Path, const std::function<void(const char*, size_t)>& Sink);
  virtual std::optional<uint64_t> Identity(const std::string& Path);
  virtual int32_t Age(const std::string& Path);  // a DOS date and time, -1 when missing
  virtual bool InUse(const std::string& Path);
  // Why the last change or flush that failed did so, in the system's words.
  virtual std::string LastErrorText();

  // Changing; nothing is on the device before the matching flush.
  virtual bool WriteNew(const std::string& Path, const std::string& Bytes);  // replaces any file
  virtual bool Delete(const std::string& Path);                              // a read-only file too; a link as a link
  virtual bool RemoveLink(const std::string& Path);
  virtual bool ForceDirectories(const std::string& Path);
  virtual bool RemoveFolder(const std::string& Path);
  virtual bool Rename(const std::string& Source, const std::string& Dest);  // replaces Dest
  virtual bool InheritPermissions(const std::string& Source, const std::string& Dest);
  virtual bool SetAge(const std::string& Path, int32_t DosDateTime);

  // Flushing: a file's bytes, or a folder's entries.
  virtual bool FlushFile(const std::string& Path);
  virtual bool FlushFolder(const std::string& Path);

  // Built on the calls above.
  bool MeasureFile(const std::string& Path, int64_t& Size, uint32_t& Crc);
  bool MoveCreatingFolder(const std::string& Source, const std::string& Dest);
  // Removes Folder and all it holds, as far as it can; a link in its place goes as a link.
  void RemoveTree(const std::string& Folder);
};

TInstallFiles& SystemInstallFiles();
