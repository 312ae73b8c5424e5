/*
 * Gives folders the times their items carry once extraction is over. Each chosen folder item's
 * mapped name is joined to the destination, and the time is set only where a real directory is
 * found.
 */
#include "tools/xanarc/FolderTimes.h"

#include "archive/Xanarc.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SafePath.h"
#include "tools/xanarc/ExtractedNames.h"

void RestoreFolderTimes(const TXanarc& Archiver, const std::vector<int32_t>& Items, const std::string& Destination,
                        const TExtractedNames& Names) {
  // An empty destination means paths relative to the current folder.
  const std::string base = Destination.empty() ? "" : IncludeTrailingPathDelimiter(Destination);
  for (const int32_t index : Items) {
    const TXAItem item = Archiver.Item(index);
    if (!item.IsFolder) continue;
    const std::optional<std::string> name = Names.Of(std::string(item.Name));
    if (!name || IsUnsafeStoredName(ToPathDelim(*name))) continue;
    std::string path = base + ToPathDelim(*name);
    // "a/" would be the folder a link at "a" points to.
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    // A symbolic link is left alone, so no time is set on whatever it points to.
    if (DirectoryExists(path) && !IsSymbolicLink(path)) FileSetDate(path, item.DosDateTime());
  }
}
