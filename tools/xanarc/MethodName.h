// The names of compression methods in listings.
#pragma once
#include <string>

struct TDirItem;

// The item's method as a listing shows it: "Deflate", "BZip2", "AES-256 LZMA", "ZipCrypto Stored"...
std::string MethodName(const TDirItem& Item);
// Whether this build decodes the item's data: its method (under WinZip AES, the inner one) has a
// decompressor here, and it is not under strong encryption.
bool MethodDecodes(const TDirItem& Item);
