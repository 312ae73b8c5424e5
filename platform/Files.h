// What the system needs from the file system: existence, attributes, times, removal.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"

// <windows.h> maps DeleteFile to DeleteFileA; this header's DeleteFile is its own.
#ifdef DeleteFile
#undef DeleteFile
#endif

// File attributes of the DOS family.
constexpr uint32_t faReadOnly = 0x01;
constexpr uint32_t faHidden = 0x02;
constexpr uint32_t faSysFile = 0x04;
constexpr uint32_t faVolumeID = 0x08;
constexpr uint32_t faDirectory = 0x10;
constexpr uint32_t faArchive = 0x20;
constexpr uint32_t faInvalid = 0xFFFFFFFF;

bool FileExists(const std::string& Path);  // a folder is not a file
bool DirectoryExists(const std::string& Path);
uint32_t FileGetAttr(const std::string& Path);  // faInvalid when it cannot be read
bool IsSymbolicLink(const std::string& Path);   // the entry itself, not what it points at
// A link, or an entry that opens as another place than its folder's (under Wine a Unix link to a
// file looks like that file): nothing to move, delete or write through.
bool LeadsElsewhere(const std::string& Path);
// A pipe, FIFO, socket or device: data read once from the start, where nothing can seek.
bool IsReadOnceFile(const std::string& Path);
// The attributes of the entry itself in one look: 0 for a symbolic link, whatever it points at.
uint32_t EntryGetAttr(const std::string& Path);
// On POSIX only read-only maps (to the write permission bits); with UnixMode the high 16 bits
// of Attr are a Unix mode whose permission bits are applied (items made on Unix).
bool FileSetAttr(const std::string& Path, uint32_t Attr, bool UnixMode = false);
bool DeleteFile(const std::string& Path);
// The system's text for why the last file call of this thread that failed did so.
std::string LastFileErrorText();
// A new, empty file that only its owner may open (POSIX); false when the name is taken.
bool CreateOwnerOnlyFile(const std::string& Path);
// Gives Dest the permission bits of Source, writable by its owner (POSIX); Windows has none.
bool InheritFilePermissions(const std::string& Source, const std::string& Dest);
// Moves Source onto Dest, replacing Dest.
bool RenameFileReplace(const std::string& Source, const std::string& Dest);
bool ForceDirectories(const std::string& Path);  // creates the folder with all its parents
// What became of a symbolic link asked for.
enum class TLinkMade { Made, NotSupported, Refused };
// A symbolic link at Path (where nothing may be) to Target, a relative path with "/"; Reason is
// the system's where it refused. NotSupported where links need a privilege the process lacks.
TLinkMade MakeSymbolicLink(const std::string& Path, const std::string& Target, std::string& Reason);
bool RemoveFolder(const std::string& Path);  // an empty folder only
// Removes the symbolic link or junction at Path itself, never what it points at.
bool RemoveLink(const std::string& Path);

// What a transaction on the installation needs: a rename that survives a power cut once the
// folders are flushed, and the flushes themselves.
// Moves Source onto Dest, replacing Dest, never by copying (Windows: written through).
bool DurableRename(const std::string& Source, const std::string& Dest);
// True while a running program holds the file so that it cannot be replaced (Windows: the
// image of a running executable); never on POSIX.
bool FileIsInUse(const std::string& Path);
// Starts writing the file's data to the device without waiting for it, where the system can,
// so that the flushes that follow find little left to write.
void BeginFlushFile(const std::string& Path);
// Writes the file's data and size to the device (a read-only file too).
bool FlushFile(const std::string& Path);
// Writes the folder's entries to the device; true where the system keeps them with the files.
bool FlushFolder(const std::string& Path);
// Tells files of one volume apart: a file replaced by another under the same name gets another
// identity. nullopt when Path is not there.
std::optional<uint64_t> FileIdentity(const std::string& Path);
// One entry below a listed folder: its path relative to that folder, with the system's delimiter.
struct TTreeEntry {
  std::string RelativePath;
  bool IsFolder = false;  // a link is never a folder here, whatever it points at
};
// Every file and folder below Folder, each folder before what it holds; false when a folder
// below cannot be read.
bool ListFolderTree(const std::string& Folder, std::vector<TTreeEntry>& Entries);
std::string GetCurrentDir();
std::string ExecutablePath();  // full path of the running executable

// Last-write time as a local DOS date and time (date in the high 16 bits), -1 when missing.
int32_t FileAge(const std::string& Path);
// Last-write time as a local date-time; false when the file is missing.
bool FileAgeDateTime(const std::string& Path, TDateTime& Result);
// Sets the last-write time from a DOS date and time read as local time.
bool FileSetDate(const std::string& Path, int32_t DosDateTime);

// True when the path's drive is "A:" or "B:", or the system reports it as removable.
bool IsRemovableDrive(const std::string& Path);
