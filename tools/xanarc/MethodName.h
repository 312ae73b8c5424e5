// The names of compression methods in listings.
#pragma once
#include <string>

#include "archive/Item.h"

// The item's method as a listing shows it: "Deflate", "BZip2", "AES-256 LZMA", "ZipCrypto Stored"...
std::string MethodName(const TXAItem& Item);
