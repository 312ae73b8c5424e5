// Whether an item's local header tells the same story as its directory entry.
#pragma once
#include <string>
#include <string_view>

struct TDirItem;
struct TLocalHeader;

// What the local header (with its Name and Extra field) says otherwise than the directory entry,
// which decides: method, CRC-32, sizes and name, each with the directory's value; empty when
// they agree. The name is read by the entry's own rule. The CRC-32 and sizes of an item that
// defers them to a data descriptor are not compared.
std::string LocalHeaderDisagreement(const TDirItem& Entry, const TLocalHeader& Header, std::string_view Name,
                                    const std::string& Extra, bool OemFileNames);
