// The release archive made from a release folder, as the updater extracts it over an installation.
#pragma once
#include <cstdint>
#include <string>

struct TReleaseZipSummary {
  int Items = 0;
  uint16_t TargetDosDate = 0;  // the DOS date velanto.exe is extracted with
};

// Packs every file and folder below Folder, named relative to it with "/" and in name order, into a new
// ZIP file at ZipPath: deflated where that is smaller, stored otherwise, with each file's
// modification time (local, to the two seconds of the format) and its Unix mode. TargetName
// must be a file at Folder's root. Raises std::runtime_error with the reason.
TReleaseZipSummary WriteReleaseZip(const std::string& Folder, const std::string& TargetName,
                                   const std::string& ZipPath);
