// The component's message texts and the native errors each one belongs to.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "archive/XAExcept.h"

namespace {

// One row per error code: its text and every native error that carries it. The numbers without
// a name belong to archive-writing operations, which this component does not have.
struct TMessageRow {
  // Equals the row's index in Messages, which the static_assert below enforces.
  int32_t ErrorCode;
  const char* Text;
  // XAErrorCodeOf takes the first row that lists a native error, so each number belongs in one row
  // only.
  std::initializer_list<int32_t> NativeErrors;
};

// Rows stand in error-code order, since XAMessageText indexes the table directly by code.
constexpr TMessageRow Messages[] = {
    {0, "Unknown error", {0}},
    {1,
     "Index out of bounds",
     {neItemStoreIndex, neItemCopyIndex, neItemAccessIndex, neItemDeleteIndex, 7, neDecodeIndex, 21, 24}},
    {2, "Invalid compression mode. Mode must be in [0-9] range", {neCompressionMode}},
    {3, "Unexpected nil pointer", {6}},
    {4, "Invalid size or check sum of file or unsupported compression format", {neBadItemData}},
    {5, "File name is blank. Specify appropriate file name", {neReopenBlankName, neOpenBlankName, neInMemoryBlankName}},
    {6, "File \"%s\" not found", {11, neArchiveNotFound, 15, 18, 30, 31, 38, 42, 53, 54}},
    {7, "Archive is not open", {neNotOpen, 14}},
    {8, "SFXStub property is not specified", {17}},
    {9, "Cannot create file \"%s\"", {neCannotCreateFile, 23}},
    {10, "Cannot create directory \"%s\"", {neCannotCreateDir}},
    {11, "Internal error. Update is not started", {22, 25}},
    {12, "Cannot open file \"%s\"", {33}},
    {13, "Cannot proceed when update is not ended. Preceding EndUpdate call is required.", {neUpdatePending}},
    {14, "Cannot delete file \"%s\"", {27}},
    {15, "In-memory archive can be created only", {neInMemoryCreateOnly}},
    {16, "File is open in read-only mode", {32}},
    {17, "Invalid compressed size, rfs.size = %d, count = %d", {34}},
    {18, "Invalid archive file.", {neNoLocalHeader}},
    {19, "Cannot create output file. Probably file is locked by another process. FileName = '%s'.", {36}},
    {20, "Archive is open. You should close it beore performing this operation.", {37}},
    {21, "Unable to create directory", {39}},
    {22, "Cannot find Zip64 directory end record", {neZip64EndMissing}},
    {23, "Cannot compress file '%s'. Zip64 mode is not enabled", {41, 43}},
    {24, "Cannot open archive file. Opening aborted or invalid file", {neSpannedEndMissing, neVolumeCancelled}},
    {25, "Write to stream error", {46}},
    {26, "Cannot place SFX stub on volume. Volume size limit is too small", {47}},
    {27, "Archive is damaged. Open failed", {neDamagedArchive}},
    {28,
     "MakeSFX is not allowed for splitted or spanned archives. Set SFXStub before archive creation instead of "
     "MakeSFX",
     {49}},
    {29, "Archive already has SFX stub", {50}},
    {30, "Multi-volume archive is not allowed for custom stream", {51}},
    {31,
     "Multi-spanned archive is not allowed for modification. Use BeginUpdate/EndUpdate methods to add files "
     "several times",
     {52}},
    {32, "Deflate64 compression method is not supported", {neDeflate64}},
    {33, "MakeSFX error", {56}},
};

// Fails the build when a row is added, removed or moved out of code order, which would make
// XAMessageText return another code's text.
constexpr bool RowsFollowTheirCodes() {
  int32_t expected = 0;
  for (const TMessageRow& row : Messages)
    if (row.ErrorCode != expected++) return false;
  return true;
}
static_assert(RowsFollowTheirCodes(), "a message row stands at its error code");

}  // namespace

// A negative or too large code gives row 0's "Unknown error" text instead of reading outside the
// table.
const char* XAMessageText(int32_t ErrorCode) {
  if (ErrorCode < 0 || ErrorCode >= static_cast<int32_t>(std::size(Messages))) return Messages[0].Text;
  return Messages[ErrorCode].Text;
}

// A linear search over every row's list: neCannotCreateFile is listed in row 9 and so gives
// "Cannot create file \"%s\"".
int32_t XAErrorCodeOf(int32_t NativeError) {
  for (const TMessageRow& row : Messages)
    if (std::find(row.NativeErrors.begin(), row.NativeErrors.end(), NativeError) != row.NativeErrors.end())
      return row.ErrorCode;
  // An unlisted native error gives code 0, the same as native error 0, so its message is "Unknown
  // error".
  return 0;
}
