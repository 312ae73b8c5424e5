// Reads the WinZip AES extra record from an item's central extras.
#include "archive/internal/AesExtra.h"

#include "archive/internal/DirManager.h"
#include "archive/internal/LittleEndian.h"

// Only the first field with the AES id is looked at; if it is not exactly seven bytes long, no
// record is returned and later fields are not searched.
std::optional<TAesExtra> FindAesExtra(const TDirItem& Entry) {
  for (const TExtraField& field : Entry.Extras) {
    if (field.FieldId != TAesExtra::FieldId) continue;
    if (field.FieldData.size() != 7) return std::nullopt;
    const uint8_t* p = field.FieldData.data();
    TAesExtra aes;
    aes.Version = Get16(p);
    aes.Strength = p[4];
    aes.Method = Get16(p + 5);
    const bool vendor = p[2] == 'A' && p[3] == 'E';
    // Only versions 1 and 2 and strengths 1 to 3 are taken. Anything else yields no record, just
    // as if the field were absent.
    if (!vendor || aes.Version < 1 || aes.Version > 2 || aes.Strength < 1 || aes.Strength > 3) return std::nullopt;
    return aes;
  }
  return std::nullopt;
}
