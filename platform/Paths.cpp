// Splitting file names into folder, name, extension and drive.
#include "platform/Paths.h"

namespace {

// Index of the last character of Text found in Chars, or npos. An inline test of the few
// delimiters: find_last_of calls memchr once for every character, which long listings feel.
size_t LastDelimiter(const char* Chars, const std::string& Text) {
  for (size_t i = Text.size(); i > 0; --i)
    for (const char* d = Chars; *d; ++d)
      if (Text[i - 1] == *d) return i - 1;
  return std::string::npos;
}

// The extension's "." when it follows the last path delimiter, or npos.
size_t ExtensionDot(const std::string& FileName) {
  std::string chars = std::string(".") + PathDelimiters;
  size_t i = LastDelimiter(chars.c_str(), FileName);
  return i != std::string::npos && FileName[i] == '.' ? i : std::string::npos;
}

}  // namespace

std::string ExtractFilePath(const std::string& FileName) {
  size_t i = LastDelimiter(PathDelimiters, FileName);
  return i == std::string::npos ? std::string() : FileName.substr(0, i + 1);
}

std::string ExtractFileName(const std::string& FileName) {
  size_t i = LastDelimiter(PathDelimiters, FileName);
  return i == std::string::npos ? FileName : FileName.substr(i + 1);
}

std::string ExtractFileExt(const std::string& FileName) {
  size_t i = ExtensionDot(FileName);
  return i == std::string::npos ? std::string() : FileName.substr(i);
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Extension) {
  size_t i = ExtensionDot(FileName);
  return (i == std::string::npos ? FileName : FileName.substr(0, i)) + Extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& Path) {
  if (!Path.empty() && Path.back() == PathDelim) return Path;
  return Path + PathDelim;
}
