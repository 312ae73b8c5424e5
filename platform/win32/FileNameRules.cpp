// Windows file names: "\" and ":" delimit, trailing dots and blanks vanish, ":" names a drive or a stream.
#include "platform/FileNameRules.h"
#include "platform/Paths.h"

#include <windows.h>

std::string ExtractFileDrive(const std::string& FileName) {
  if (FileName.size() >= 2 && FileName[1] == ':') return FileName.substr(0, 2);
  if (FileName.size() < 2 || FileName[0] != '\\' || FileName[1] != '\\') return std::string();
  // "\\server\share": stop before the delimiter that follows the share.
  size_t server = FileName.find('\\', 2);
  if (server == std::string::npos) return FileName;
  size_t share = FileName.find('\\', server + 1);
  return share == std::string::npos ? FileName : FileName.substr(0, share);
}

bool IsParentFolderComponent(const std::string& Component) {
  if (Component.find("..") == std::string::npos) return false;
  return Component.find_first_not_of(". ") == std::string::npos;
}

bool ColonReachesElsewhere(const std::string& Name) { return Name.find(':') != std::string::npos; }

bool IsFullPath(const std::string& Name) {
  return Name.find("\\\\") != std::string::npos || ColonReachesElsewhere(Name);
}

namespace {

std::wstring Widened(const std::string& Text, UINT CodePage) {
  const int size = MultiByteToWideChar(CodePage, 0, Text.data(), int(Text.size()), nullptr, 0);
  std::wstring wide(size_t(size), L'\0');
  MultiByteToWideChar(CodePage, 0, Text.data(), int(Text.size()), wide.data(), size);
  return wide;
}

}  // namespace

std::string FileNameFoldKey(const std::string& Component) {
  const std::string name = Component.substr(0, Component.find_last_not_of(". ") + 1);
  if (name.empty()) return name;
  std::wstring wide = Widened(name, CP_ACP);
  // The invariant locale's upper case is the one NTFS and FAT compare names by: no Turkish dotless i.
  LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), int(wide.size()), wide.data(), int(wide.size()));
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string key(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), key.data(), size, nullptr, nullptr);
  return key;
}
