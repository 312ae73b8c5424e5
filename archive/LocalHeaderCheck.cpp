// The local header against the directory: a tool that rewrote one and not the other, or a header
// forged to show other tools another item.
#include "archive/internal/LocalHeaderCheck.h"

#include <cstdint>
#include <cstdio>

#include "archive/internal/DirManager.h"
#include "archive/internal/Records.h"

namespace {

constexpr uint16_t FlagDataDescriptor = 1 << 3;

std::string Hex(uint32_t Value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", unsigned(Value));
  return text;
}

void Note(std::string& Notes, const char* What, const std::string& Local, const std::string& Directory) {
  Notes += (Notes.empty() ? "" : ", ") + std::string(What) + " " + Local + " (directory: " + Directory + ")";
}

void NoteNumber(std::string& Notes, const char* What, uint64_t Local, uint64_t Directory) {
  if (Local != Directory) Note(Notes, What, std::to_string(Local), std::to_string(Directory));
}

// A saturated 32-bit size without its ZIP64 record says nothing.
bool SizesKnown(const TDirItem& Local) {
  return Local.HasZip64Field || (Local.PackedSize != 0xFFFFFFFF && Local.UnpackedSize != 0xFFFFFFFF);
}

}  // namespace

std::string LocalHeaderDisagreement(const TDirItem& Entry, const TLocalHeader& Header, std::string_view Name,
                                    const std::string& Extra, bool OemFileNames) {
  const TDirItem local = LocalHeaderItem(Header, Extra);
  std::string notes;
  NoteNumber(notes, "method", local.CompressionMethod, Entry.CompressionMethod);
  if ((Header.GeneralFlags & FlagDataDescriptor) == 0) {
    if (local.DataCrc != Entry.DataCrc) Note(notes, "CRC-32", Hex(local.DataCrc), Hex(Entry.DataCrc));
    if (SizesKnown(local)) {
      NoteNumber(notes, "packed size", local.CompressedSize(), Entry.CompressedSize());
      NoteNumber(notes, "size", local.UncompressedSize(), Entry.UncompressedSize());
    }
  }
  // Most names are stored as they are read; only the others go through the rule again.
  if (Name == Entry.StoredName) return notes;
  TDirItem named;
  named.MadeByVersion = Entry.MadeByVersion;
  named.GeneralFlags = Entry.GeneralFlags;
  named.Extras = Entry.Extras;
  SetEntryName(named, Name, OemFileNames);
  if (named.StoredName != Entry.StoredName)
    Note(notes, "name", "\"" + named.StoredName + "\"", "\"" + Entry.StoredName + "\"");
  return notes;
}
