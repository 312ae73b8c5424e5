// How stored name bytes become a name: code page, UTF-8 flag and Unicode Path records.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "archive/internal/DirManager.h"
#include "archive/internal/LittleEndian.h"
#include "platform/CodePage.h"

namespace {

constexpr size_t MaxNameBytes = 999;
constexpr uint16_t Utf8NameFlag = 0x0800;
constexpr uint16_t UnicodePathExtraId = 0x7075;
constexpr uint8_t UnixHost = 3;

uint32_t RawCrc(std::string_view Text) {
  return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(Text.data()), uInt(Text.size())));
}

// Eight bytes at a time: every name of a directory passes through here.
bool IsAscii(std::string_view Text) {
  uint64_t bits = 0;
  size_t i = 0;
  for (; i + 8 <= Text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, Text.data() + i, 8);
    bits |= word;
  }
  for (; i < Text.size(); ++i) bits |= static_cast<unsigned char>(Text[i]);
  return (bits & 0x8080808080808080u) == 0;
}

bool IsValidUtf8(std::string_view Text) {
  for (size_t i = 0; i < Text.size();) {
    const auto lead = static_cast<unsigned char>(Text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const size_t length = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > Text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(Text[i + k]) >> 6) != 2) return false;
    i += length;
  }
  return true;
}

// The stored bytes before the first zero byte.
std::string_view BeforeZero(std::string_view Raw) { return Raw.substr(0, Raw.find('\0')); }

// Turns the name's bytes into the system's text and its backslashes into slashes. An ASCII name
// reads the same in every code page, so only other names go to the system's conversion, and only
// they need to know whether they are UTF-8.
template <typename TIsUtf8>
void Recode(std::string& Name, bool OemFileNames, TIsUtf8 IsUtf8) {
  if (!IsAscii(Name)) {
    if (IsUtf8())
      Name = Utf8ToAnsi(Name);
    else if (OemFileNames)
      Name = OemToAnsi(Name);
  }
  for (size_t at = Name.find('\\'); at != std::string::npos; at = Name.find('\\', at + 1)) Name[at] = '/';
}

}  // namespace

std::string ApplyNameRule(std::string_view Raw, bool OemFileNames, bool Utf8) {
  std::string name(BeforeZero(Raw).substr(0, MaxNameBytes));
  Recode(name, OemFileNames, [Utf8] { return Utf8; });
  return name;
}

namespace {

// Tools on Unix store names in UTF-8, often without flagging them; reading those from the OEM
// code page would garble every non-ASCII name. UnixNames says the name was most likely written
// on such a system.
void SetName(TDirItem& Item, std::string_view Raw, bool OemFileNames, bool UnixNames) {
  Item.StoredName.clear();
  Item.NameCut = false;
  if (Raw.empty()) return;
  std::string unicodePath;
  bool fromExtra = false;
  for (const TExtraField& extra : Item.Extras) {
    const std::vector<uint8_t>& d = extra.FieldData;
    if (extra.FieldId != UnicodePathExtraId || d.size() < 5 || d[0] != 1) continue;
    if (Get32(d.data() + 1) != RawCrc(Raw)) continue;
    unicodePath.assign(d.begin() + 5, d.end());
    fromExtra = true;
    break;
  }
  const std::string_view name = BeforeZero(fromExtra ? std::string_view(unicodePath) : Raw);
  Item.NameCut = name.size() > MaxNameBytes;
  Item.StoredName = std::string(name.substr(0, MaxNameBytes));
  Recode(Item.StoredName, OemFileNames, [&] {
    return fromExtra || (Item.GeneralFlags & Utf8NameFlag) != 0 || (UnixNames && IsValidUtf8(BeforeZero(Raw)));
  });
}

}  // namespace

void SetEntryName(TDirItem& Item, std::string_view Raw, bool OemFileNames) {
  SetName(Item, Raw, OemFileNames, (Item.MadeByVersion >> 8) == UnixHost);
}

// A local header names no system: where names are UTF-8 here, the archive was most likely made
// on a system like this one.
void SetLocalHeaderName(TDirItem& Item, std::string_view Raw, bool OemFileNames) {
  SetName(Item, Raw, OemFileNames, SystemNamesAreUtf8());
}
