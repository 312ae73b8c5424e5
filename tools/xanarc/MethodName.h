// The names of compression methods in listings.
#pragma once
#include <string>

struct TDirItem;

// The item's method as a listing shows it: "Deflate", "BZip2", "AES-256 LZMA", "ZipCrypto Stored"...
std::string MethodName(const TDirItem& Item);
