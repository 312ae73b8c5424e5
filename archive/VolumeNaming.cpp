// The file names of a split or spanned archive's volumes.
#include "archive/internal/VolumeNaming.h"

#include <cctype>
#include <cstdio>

#include "archive/internal/DirManager.h"
#include "archive/Xanarc.h"
#include "platform/Paths.h"

// Lowercases a copy so ".EXE" matches too; ".exe" may stand anywhere in the text, not only at its
// end.
bool ContainsExe(std::string Text) {
  for (char& c : Text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return Text.find(".exe") != std::string::npos;
}

std::string TXABaseArchiver::SplitVolumeName(const std::string& ArchiveName, int32_t VolumeIndex) const {
  const std::string folder = ExtractFilePath(ArchiveName);
  const std::string ext = ExtractFileExt(ArchiveName);
  const std::string name = ExtractFileName(ArchiveName);
  const std::string base = folder + name.substr(0, name.size() - ext.size());
  // The set counts as self-extracting when the open directory found a stub, a stub is set to be
  // written, or the extension contains ".exe".
  const bool selfExtracting = (FDirectory && FDirectory->StubSize != 0) || !SFXStub.empty() || ContainsExe(ext);

  // Index -1 is the last volume: "set.exe" gives "set.ZIP", any other archive keeps its own name.
  if (VolumeIndex == -1) return selfExtracting ? base + ".ZIP" : ArchiveName;
  if (VolumeIndex == 0 && selfExtracting) return base + ".exe";
  // Volumes are numbered from one, zero-padded by the precision: index 2 gives "set.Z03", or
  // "set_003.zip" with AdvancedNaming, which keeps the extension.
  const unsigned number = unsigned(VolumeIndex) + 1;
  char suffix[16];
  if (SpanningOptions.AdvancedNaming)
    std::snprintf(suffix, sizeof suffix, "_%.3u", number);
  else
    std::snprintf(suffix, sizeof suffix, ".Z%.2u", number);
  return SpanningOptions.AdvancedNaming ? base + suffix + ext : base + suffix;
}
