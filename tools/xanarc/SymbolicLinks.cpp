#include "tools/xanarc/SymbolicLinks.h"

#include <filesystem>
#include <mutex>

#include "archive/Xanarc.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SafePath.h"
#include "platform/Stream.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t UnixFileTypeMask = 0170000;
constexpr uint32_t UnixSymbolicLink = 0120000;
// The longest target a POSIX system takes.
constexpr uint64_t LongestTarget = 4095;

TDecodeResult Refused(const std::string& Why) { return {TItemOutcome::Refused, Why + "; the link is not made"}; }

// How many folders below the destination Folder lies, resolved as it is on disk; nothing when
// it lies outside.
std::optional<size_t> DepthBelow(const fs::path& Destination, const fs::path& Folder) {
  std::error_code error;
  const fs::path base = fs::canonical(Destination, error), real = fs::canonical(Folder, error);
  if (error) return std::nullopt;
  size_t depth = 0;
  auto part = real.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++part)
    if (part == real.end() || *part != *b) return std::nullopt;
  for (; part != real.end(); ++part) ++depth;
  return depth;
}

// A target stays inside when it is relative, climbs ("..") only first and no higher than the
// link's own depth, then only descends by plain names. What it descends through may itself be a
// link, but every link made here ends inside, so that stays inside too.
bool StaysInside(const std::string& Target, size_t Depth) {
  if (Target.empty() || Target[0] == '/' || Target.find('\\') != std::string::npos ||
      Target.find('\0') != std::string::npos || (Target.size() > 1 && Target[1] == ':'))
    return false;
  size_t climbs = 0;
  bool descended = false;
  for (const auto& part : fs::path(Target)) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (descended || ++climbs > Depth) return false;
    } else
      descended = true;
  }
  return true;
}

// Whether what is at Path gives way to the link, as it would to a file item under Overwrite.
bool Replaces(TXAOverwriteMode Overwrite, const TXAItem& Item, const std::string& Path) {
  if (Overwrite == omNever) return false;
  if (Overwrite != omIfNewer && Overwrite != omIfOlder) return true;
  const int32_t itemTime = Item.DosDateTime(), existingTime = FileAge(Path);
  return Overwrite == omIfNewer ? itemTime > existingTime : itemTime < existingTime;
}

}  // namespace

bool IsStoredLink(const TXAItem& Item) {
  return Item.HostSystem == 3 && ((Item.Attributes >> 16) & UnixFileTypeMask) == UnixSymbolicLink;
}

std::optional<TDecodeResult> ExtractLink(TXanarc& Archiver, int32_t Index, const std::string& Destination,
                                         const std::string& Name, TXAOverwriteMode Overwrite) {
  const TXAItem item = Archiver.Item(Index);
  if (IsUnsafeStoredName(ToPathDelim(Name))) return Refused("the name leads outside the destination");
  if (item.Size > LongestTarget) return Refused("the link's target is longer than a path");
  TMemoryStream data;
  const TDecodeResult decoded = DecodeOneItem(Archiver, Index, data);
  if (decoded.Outcome != TItemOutcome::Done) return decoded;
  const std::string target(reinterpret_cast<const char*>(data.Memory()), size_t(data.Size()));

  const std::string path = (Destination.empty() ? "" : IncludeTrailingPathDelimiter(Destination)) + ToPathDelim(Name);
  const std::string folder = ExtractFilePath(path);
  // Only making or replacing a link changes which folder a path leads to: one at a time, the
  // link is made in the folder whose depth was checked, whatever the other workers make.
  static std::mutex making;
  const std::lock_guard lock(making);
  if (!folder.empty() && !ForceDirectories(folder)) return Refused("cannot create the folder " + folder);
  const std::optional<size_t> depth =
      DepthBelow(Destination.empty() ? "." : Destination, folder.empty() ? "." : folder);
  if (!depth || !StaysInside(target, *depth)) return Refused("its target " + target + " lies outside the destination");

  const uint32_t existing = EntryGetAttr(path);
  if (existing != faInvalid) {
    if ((existing & faDirectory) != 0) return Refused("a folder is there");
    if (!Replaces(Overwrite, item, path)) return TDecodeResult{TItemOutcome::KeptExisting, ""};
    if (!DeleteFile(path)) return Refused("cannot replace the file there");
  }
  std::string reason;
  switch (MakeSymbolicLink(path, target, reason)) {
    case TLinkMade::Made:
      return TDecodeResult{TItemOutcome::Done, ""};
    case TLinkMade::NotSupported:
      return std::nullopt;
    case TLinkMade::Refused:
      break;
  }
  return Refused(reason);
}
