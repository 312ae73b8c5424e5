// The component's failures: one exception type that carries its native error and table text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive/Status.h"
#include "platform/Component.h"
#include "platform/Exception.h"

// A format argument of the second constructor form: text for %s, a number for %d.
struct TXAFormatArg {
  TXAFormatArg(const std::string& s) : IsText(true), Text(s) {}
  TXAFormatArg(const char* s) : IsText(true), Text(s) {}
  TXAFormatArg(int64_t n) : IsText(false), Number(n) {}
  TXAFormatArg(int n) : IsText(false), Number(n) {}
  bool IsText;
  std::string Text;
  int64_t Number = 0;
};

// The native errors that the component raises; each raise site has its own number, and the code
// table maps several of them to one text.
enum TXANativeError : int32_t {
  neItemStoreIndex = 1,       // the item list stores at an index outside it
  neItemCopyIndex = 2,        // ... copies an item out
  neItemAccessIndex = 3,      // ... gives access to an item
  neItemDeleteIndex = 4,      // ... deletes an item
  neCompressionMode = 5,      // CompressionMode above 9
  neBadItemData = 8,          // size or CRC-32 check failed, or the method cannot be decoded
  neReopenBlankName = 9,      // reopening after an InMemory change finds no file part
  neOpenBlankName = 10,       // OpenArchive finds no file part in FileName
  neArchiveNotFound = 12,     // OpenArchive: FileName does not exist
  neNotOpen = 13,             // an operation needs an open archive
  neDecodeIndex = 16,         // an item to decode lies outside the item list
  neCannotCreateFile = 19,    // an item's output file cannot be created
  neCannotCreateDir = 20,     // an item's folder cannot be created
  neUpdatePending = 26,       // ExtractFiles inside BeginUpdate/EndUpdate
  neInMemoryCreateOnly = 28,  // an existing archive opened while InMemory is on
  neInMemoryBlankName = 29,   // InMemory switched off on an open archive without FileName
  neNoLocalHeader = 35,       // the recovery scan finds no local header
  neZip64EndMissing = 40,     // a Zip64 end locator without its end record
  neSpannedEndMissing = 44,   // no end record in a spanned archive
  neVolumeCancelled = 45,     // a volume request was cancelled
  neDamagedArchive = 48,      // no valid end record while OpenDamagedArchives is off
  neDeflate64 = 55,           // compression method 9
};

// Every failure that the archive component detects itself.
class EXAException : public Exception {
public:
  // Text taken unchanged from the message table (placeholders stay).
  EXAException(int32_t NativeError, const TComponent* Component);
  // Text formatted with the arguments.
  EXAException(int32_t NativeError, const std::vector<TXAFormatArg>& Args, const TComponent* Component);
  // The failure an item's status carries, as the component reports it: its native error, the
  // table text naming the status's subject, and its reason.
  EXAException(const TXAStatus& Failure, const TComponent* Component);

  const int32_t ErrorCode;
  const int32_t NativeError;
  // The file or folder the message names, if any.
  const std::string Subject;
};

// An item's failure raised as an exception, as an item status.
TXAStatus StatusOf(const EXAException& Failure);

// The message table (34 texts) and the code lookup (native error to error code, 0 when unknown).
const char* XAMessageText(int32_t ErrorCode);
int32_t XAErrorCodeOf(int32_t NativeError);

// The zlib glue's failure types, all with the message "error".
class EZlibError : public Exception {
  using Exception::Exception;
};
class ECompressionError : public EZlibError {
  using EZlibError::EZlibError;
};
class EDecompressionError : public EZlibError {
  using EZlibError::EZlibError;
};
