// Turning one item's stored bytes back into its content, chunk by chunk within a memory budget.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "archive/internal/ByteBuffer.h"
#include "archive/internal/Decompressor.h"
#include "archive/internal/DirManager.h"
#include "archive/internal/TraditionalCrypto.h"
#include "archive/internal/WinZipAes.h"
#include "archive/Status.h"
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"

class TStream;

// The volume holding an item's local header, with the archive's last volume.
TXAVolumeNumberInfo ItemVolume(const TXABaseArchiver& Archiver, const TDirItem& Entry);

// Input bytes read per step at most, and the size below which halving stops.
constexpr int64_t ChunkLimit = 1048576;
constexpr int64_t SmallestHalvedChunk = 512;

// The output expected for a chunk of ChunkSize input bytes of an item whose sizes are Unpacked
// and Packed (the ZIP64 values where the 32-bit fields are saturated): a power of two near the
// chunk grown by the item's size ratio, taken in 32 bits.
uint64_t ChunkOutputEstimate(int64_t ChunkSize, uint64_t Unpacked, uint64_t Packed);
// The chunk to read next: at most ChunkLimit and Remaining, halved while its estimated output
// would reach MemoryLimit, unless it is already below SmallestHalvedChunk.
int64_t ChooseChunkSize(int64_t Remaining, uint64_t MemoryLimit, uint64_t Unpacked, uint64_t Packed);

// Decodes one item's data (positioned at its local header) into Output.
class TItemDecoder {
public:
  TItemDecoder(TXABaseArchiver& Archiver, TStream& Archive, TStream& Output, const TDirItem& Entry);
  // Done only when the output is complete and its length and CRC-32 (or for AE-2 items the
  // authentication code) match the entry.
  TXAStatus Decode();

private:
  // Reads the local header, its name and its extra field, and leaves the input at the data.
  void ReadLocalHeader();
  // The one place where the method number chooses how the data are decoded.
  TXAStatus DecodeMethod();
  // Reads the item in chunks, decrypted when needed, through its method's decompressor.
  TXAStatus DecodeStream(TDecompressor& Decompressor);
  // The failure of a decompressor that stopped: the memory it was refused, or Failed().
  TXAStatus DecompressorFailure(const TDecompressor& Decompressor) const;
  // The data do not decode, unless the output refused them first.
  TXAStatus Failed() const { return WriteRefusal.Ok() ? TXAStatus::Damaged(DamageReason()) : WriteRefusal; }
  // What explains damage beyond the data themselves, if anything does.
  std::string DamageReason() const;
  // The reason of data that run into item Other, or into the directory.
  static std::string Overlap(const TXADirManager& Directory, int32_t Other);
  // The decompressor of Method, or none when this build cannot decode it: the item then fails
  // as unsupported at once, before any password question or output.
  std::unique_ptr<TDecompressor> DecompressorFor(uint16_t Method) const;
  // An item this build cannot decode, Why in a few words.
  static TXAStatus Unsupported(std::string Why) {
    return TXAStatus::Failure(TXAStatus::TCode::Unsupported, neBadItemData, std::move(Why));
  }
  // The method named by number and name: "method 98 (PPMd) is not supported".
  TXAStatus UnsupportedMethod(uint16_t DataMethod) const;
  TXAStatus DecodeBlockFormat();
  // Reads one block of Length bytes through Chunk (ChunkLimit bytes) into its decompressor.
  TXAStatus DecodeBlock(TDecompressor& Decompressor, uint32_t Length, uint8_t* Chunk, const TDecodedSink& Sink);
  // The password check of an encrypted item: Done when the data can be read, else how the item ended.
  TXAStatus PrepareDecryption();
  TXAStatus PrepareTraditionalDecryption();
  // WinZip AES (method 99): the data of the method its extra record names, under AES, with the
  // authentication code checked after them.
  TXAStatus DecodeWinZipAes();
  TXAStatus PrepareAesDecryption();
  void Decrypt(uint8_t* Data, size_t Count);
  // Reads Count bytes, moving on to the next volumes of a spanned archive.
  bool ReadFully(void* Buffer, int64_t Count);
  // The stream the item is read from: the one given, until the item continues on the next
  // volume, which the component then holds.
  TStream& Input() { return OnNextVolume ? Archiver.CurrentVolume() : Given; }
  // Asks for the password until it fits or the question asks to skip; false on a skip.
  bool AskPassword(const std::function<bool()>& PasswordFits);
  // Reports the progress of the bytes consumed; true when a handler asked to cancel.
  bool ProgressCancelled();
  // Feeds the CRC-32 and writes; false on a short write (the system's reason then kept in
  // WriteRefusal) or when the output would pass the entry's uncompressed size (then it stops
  // exactly there).
  bool Emit(const uint8_t* Data, uint64_t Count);
  uint64_t OutputRoomLeft() const { return Entry.UncompressedSize() - Written; }

  TXABaseArchiver& Archiver;
  TStream& Given;
  bool OnNextVolume = false;
  TStream& Output;
  const TDirItem& Entry;
  TXAVolumeNumberInfo Volume;
  TLocalHeader Local;
  // What the local header says otherwise than the directory; told only of an item that decodes.
  std::string LocalDisagreement;
  uint32_t Crc = 0xFFFFFFFF;
  int64_t BytesToRead = 0;
  int64_t Consumed = 0;
  // The measure of the progress share: the bytes to read, or for the block format the archive's size.
  int64_t ProgressTotal = 0;
  uint64_t Written = 0;
  TXAStatus WriteRefusal;
  uint64_t MemoryLimit = 0;
  // The method of the data, under the encryption for WinZip AES items.
  uint16_t Method = 0;
  std::optional<TTraditionalKeys> Keys;
  std::optional<TAesExtra> Aes;
  std::unique_ptr<TWinZipAesDecryptor> AesKeys;
};
