// How an operation on one item ended, one value from the decoder up to the caller: what
// happened, and for a failure the component's error number, the system's and the reason (which
// an item done may carry too, as a warning).
#pragma once
#include <cstdint>
#include <string>
#include <utility>

class [[nodiscard]] TXAStatus {
public:
  enum class TCode : uint8_t {
    Done,              // written, or decoded to its end when damaged output is kept
    Skipped,           // the password question skipped it
    KeptExisting,      // the overwrite mode or question left the file there
    PassedOver,        // the confirm event passed it over
    Cancelled,         // a progress event asked to cancel
    Aborted,           // the failure event ended the run at this item's failure
    DamagedData,       // its data do not decode to what the directory says
    Unsupported,       // a method or encryption this build does not decode
    OverMemoryBudget,  // decoding it needs more memory than the budget allows
    RefusedName,       // its name would lead outside the destination, or is cut
    SystemFailure,     // the system refused to make or write its file
    ArchiveFailure,    // the archive itself could not be read for it (a volume missing, ...)
  };

  TXAStatus(TCode Code = TCode::Done) : FCode(Code) {}

  // A failure that the component reports as NativeError; Reason says why in a few words
  // ("needs 3 MiB of memory"), Subject is the file its message names.
  static TXAStatus Failure(TCode Code, int32_t NativeError, std::string Reason = {}, std::string Subject = {});
  // Done, with something odd about the item that Reason says.
  static TXAStatus Warning(std::string Reason);
  // The item's data, as they are, do not decode.
  static TXAStatus Damaged(std::string Reason = {});
  // The system refused with its error number SystemError; its own words become the reason.
  static TXAStatus System(int32_t NativeError, int SystemError, std::string Subject = {});
  // The decoding needs Needed bytes of memory, more than the budget.
  static TXAStatus OverMemory(uint64_t Needed);

  TCode Code() const { return FCode; }
  bool Is(TCode Other) const { return FCode == Other; }
  bool Ok() const { return FCode == TCode::Done; }
  // One of the failure codes, whatever the failure event then decided.
  bool IsFailure() const { return FCode >= TCode::DamagedData; }
  // The run goes on with the next item.
  bool GoesOn() const { return FCode != TCode::Cancelled && FCode != TCode::Aborted; }
  // The same failure, ended otherwise by the run (Aborted, Cancelled).
  TXAStatus EndedAs(TCode Code) const {
    TXAStatus ended = *this;
    ended.FCode = Code;
    return ended;
  }

  int32_t NativeError() const { return FNativeError; }
  int SystemError() const { return FSystemError; }
  const std::string& Reason() const { return FReason; }
  const std::string& Subject() const { return FSubject; }

private:
  TCode FCode;
  int32_t FNativeError = 0;
  int FSystemError = 0;
  std::string FReason;
  std::string FSubject;
};
