// The names items are extracted under: as stored, or with leading folders left out (bsdtar's
// --strip-components N, unzip's -j).
#pragma once
#include <optional>
#include <string>

#include "tools/xanarc/CommandLine.h"

class TXanarc;

class TExtractedNames {
public:
  // Raises EUsageError for a count that is no number, or for -j with --strip-components.
  explicit TExtractedNames(const TCommandLine& Args);
  // The name Stored is extracted under, or nothing for an item that is left out: a folder under
  // -j, a name of no more parts than the folders stripped.
  std::optional<std::string> Of(const std::string& Stored) const;
  // The path an item is written at below the destination: Of(Stored), but a stored name that
  // could lead outside stays as stored, for the refusal such a name gets without -j too.
  std::string WrittenAs(const std::string& Stored) const;
  // Has Archiver write every item under its name here.
  void AttachTo(TXanarc& Archiver) const;
  bool AsStored() const { return !JunkPaths && StripComponents == 0; }

private:
  bool JunkPaths = false;
  size_t StripComponents = 0;
};
