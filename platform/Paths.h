// The platform's path delimiters and the file-name parts built on them.
#pragma once
#include <string>

// PathDelim and PathDelimiters: "\" and "\:" on Windows, "/" on POSIX, from the platform's folder.
#include "PathDelimiters.h"

std::string ExtractFilePath(const std::string& FileName);   // up to and including the last delimiter
std::string ExtractFileName(const std::string& FileName);   // after the last delimiter
std::string ExtractFileExt(const std::string& FileName);    // from the last "." after the last delimiter
std::string ExtractFileDrive(const std::string& FileName);  // "C:" or "\\server\share"; empty on POSIX
std::string ChangeFileExt(const std::string& FileName, const std::string& Extension);
std::string IncludeTrailingPathDelimiter(const std::string& Path);
