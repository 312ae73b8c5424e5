/*
 * Maps each stored item name to the name it is extracted under: unchanged, its last part only
 * under -j, or without its first N folders under --strip-components N. Of does the mapping and
 * gives nothing for an item left out. WrittenAs turns a mapped name into a path but keeps names
 * that could lead outside as stored. AttachTo makes WrittenAs the component's OnExtractFile
 * handler and captures this object, which must outlive that extraction.
 */
#include "tools/xanarc/ExtractedNames.h"

#include <algorithm>
#include <vector>

#include "archive/Xanarc.h"
#include "platform/SafePath.h"

namespace {

// The non-empty parts of a name, split at "/" and "\".
std::vector<std::string> PartsOf(const std::string& Name) {
  // Empty parts are dropped, so "a//b/" gives {"a", "b"}. The loop runs while start is at most the
  // size, so a last part with no delimiter after it is still taken.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= Name.size()) {
    const size_t end = std::min(Name.find_first_of("/\\", start), Name.size());
    if (end > start) parts.push_back(Name.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

TExtractedNames::TExtractedNames(const TCommandLine& Args) : JunkPaths(Args.Has("-j")) {
  if (!Args.Has("--strip-components")) return;
  if (JunkPaths) throw EUsageError("-j already leaves out every folder: --strip-components goes without it");
  const std::string& text = Args.Value("--strip-components");
  // At most four digits keeps stoul far from overflow. "0" is accepted and leaves names as stored.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    throw EUsageError("--strip-components needs a number of folders, not " + text);
  StripComponents = std::stoul(text);
}

std::optional<std::string> TExtractedNames::Of(const std::string& Stored) const {
  if (AsStored()) return Stored;
  const bool folder = !Stored.empty() && (Stored.back() == '/' || Stored.back() == '\\');
  const std::vector<std::string> parts = PartsOf(Stored);
  if (JunkPaths) {
    if (folder || parts.empty()) return std::nullopt;
    return parts.back();
  }
  // For example, with 1 folder stripped, "a/b/c.txt" becomes "b/c.txt", "a/b/" becomes "b/", and
  // "a/" (one part) is left out. Parts are always joined with "/".
  if (parts.size() <= StripComponents) return std::nullopt;
  std::string name;
  for (size_t i = StripComponents; i < parts.size(); ++i) name += (name.empty() ? "" : "/") + parts[i];
  return folder ? name + "/" : name;
}

std::string TExtractedNames::WrittenAs(const std::string& Stored) const {
  // A name that could lead outside stays as stored, and so does one that maps to nothing or to
  // such a name, so the component's refusal still applies.
  if (IsUnsafeStoredName(Stored)) return Stored;
  const std::optional<std::string> name = Of(Stored);
  return name && !IsUnsafeStoredName(ToPathDelim(*name)) ? ToPathDelim(*name) : Stored;
}

void TExtractedNames::AttachTo(TXanarc& Archiver) const {
  if (AsStored()) return;
  // The component refuses a stored name that could lead outside the destination, but trusts a
  // name an event gives.
  Archiver.OnExtractFile = [this](TObject*, std::string& FileName, uint32_t&, const std::string&) {
    FileName = WrittenAs(FileName);
  };
}
