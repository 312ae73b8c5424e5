// The part of a download that arrived before a cut, kept in a folder of its own so that the next
// try asks only for the rest.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "net/ResumeRecord.h"
#include "platform/FileStream.h"

// "download-KEY.part" (the bytes) and "download-KEY.resume" (a TResumeRecord) in Folder, KEY
// drawn from the address. The part is a
// convenience: when Folder is empty, or its files cannot be made or written, nothing is kept and
// the download goes on whole; a failure here never fails a download.
class TPartialDownload {
public:
  // Takes what Folder keeps for Url; anything else there (a part of another address, a record
  // that does not read, a part longer than its whole, a link, a FIFO or a device at either name,
  // a part kept on a date unless AllowWeak) is removed. Where a link in the folder's place cannot
  // be removed, nothing is kept at all.
  TPartialDownload(const std::string& Folder, const std::string& Url, bool AllowWeak);
  TPartialDownload(const TPartialDownload&) = delete;
  TPartialDownload& operator=(const TPartialDownload&) = delete;

  int64_t Size() const { return Kept; }
  // Empty when no part is kept.
  const std::string& Validator() const { return Record.Validator; }
  int64_t Complete() const { return Record.Complete; }

  // A whole reply begins: the old part goes, and a new one is kept from here when the reply has
  // a Validator (else empty) and a known Complete length (else negative).
  void Restart(const std::string& Validator, int64_t Complete);
  void Append(const char* Data, size_t Count);
  // The kept bytes from Offset on, onto Stream.
  void CopyTo(TStream& Stream, int64_t Offset);
  // Whether nothing is left of a part at its names.
  bool Discard();

private:
  std::string FolderPath, PartPath, RecordPath;
  TResumeRecord Record;
  std::unique_ptr<TFileStream> Part;
  int64_t Kept = 0;
};
