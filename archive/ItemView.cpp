// The items of the open archive as callers see them.
#include "archive/Item.h"

#include "archive/Xanarc.h"
#include "archive/XAExcept.h"
#include "archive/internal/AesExtra.h"
#include "archive/internal/DirManager.h"

namespace {

constexpr uint16_t FlagEncrypted = 1;
constexpr uint16_t FlagStrongEncryption = 1 << 6;

// WinZip AES is recognised by its method number alone, before any flag is read. Otherwise strong
// encryption counts only with the encrypted bit also set, so bit 6 on its own reads as None.
TXAEncryption EncryptionOf(const TDirItem& Entry) {
  if (Entry.CompressionMethod == MethodWinZipAes) return TXAEncryption::WinZipAes;
  if ((Entry.GeneralFlags & FlagEncrypted) == 0) return TXAEncryption::None;
  return (Entry.GeneralFlags & FlagStrongEncryption) != 0 ? TXAEncryption::Strong : TXAEncryption::Traditional;
}

}  // namespace

// Zero when no archive is open, where Item throws instead.
int32_t TXABaseArchiver::ItemCount() const { return FDirectory ? FDirectory->Items.Count() : 0; }

TXAItem TXABaseArchiver::Item(int32_t Index) const {
  if (!FDirectory) throw EXAException(neNotOpen, this);
  const TDirItem& entry = FDirectory->Items.ItemPtr(Index);
  // Method and DataMethod start equal, and only a WinZip AES item with a readable AES extra gets
  // its real data method. HostSystem is the high byte of the made-by version: 0x031E gives 3.
  TXAItem item{.Name = entry.StoredName,
               .Size = entry.UncompressedSize(),
               .PackedSize = entry.CompressedSize(),
               .Method = entry.CompressionMethod,
               .DataMethod = entry.CompressionMethod,
               .Crc = entry.DataCrc,
               .LastModDate = entry.LastModDate,
               .LastModTime = entry.LastModTime,
               .Attributes = entry.ExternalAttr,
               .HostSystem = uint8_t(entry.MadeByVersion >> 8),
               .Encryption = EncryptionOf(entry),
               .IsFolder = entry.IsFolder(),
               .HeaderOffset = entry.LocalHeaderOffset()};
  if (item.Encryption != TXAEncryption::WinZipAes) return item;
  // Without the AES record, DataMethod stays equal to Method and AesKeyBits stays 0.
  if (const std::optional<TAesExtra> aes = FindAesExtra(entry)) {
    item.DataMethod = aes->Method;
    item.AesKeyBits = aes->KeyBits();
  }
  return item;
}

const std::string& TXABaseArchiver::ArchiveComment() const {
  // A static empty string lets a reference be returned when no archive is open.
  static const std::string none;
  return FDirectory ? FDirectory->DirComment : none;
}

// This and EndRecordSlack read false or zero when no archive is open.
bool TXABaseArchiver::DirectoryRebuilt() const { return FDirectory && FDirectory->RebuiltFromLocalHeaders; }

int64_t TXABaseArchiver::EndRecordSlack() const { return FDirectory ? FDirectory->EndRecordSlack : 0; }
