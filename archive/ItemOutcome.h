// How the processing of one item ended, for callers that hand the component items one at a time.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

struct TXAItemOutcome {
  enum class TKind : uint8_t {
    Done,          // written, or decoded to its end when damaged output is kept
    KeptExisting,  // the overwrite mode or question left the file there
    Refused,       // the confirm event passed the item over
    Skipped,       // the password question skipped it
    Failed,        // the failure event chose to go on with the next item
    Cancelled,     // a progress event asked to cancel
    Aborted,       // the failure event chose to end the run
  };

  TXAItemOutcome(TKind Kind = TKind::Done) : Kind(Kind) {}
  // The failure the failure event decided on.
  static TXAItemOutcome Failure(int32_t NativeError, std::string Message, std::string Reason) {
    TXAItemOutcome failure(TKind::Failed);
    failure.NativeError = NativeError;
    failure.Message = std::move(Message);
    failure.Reason = std::move(Reason);
    return failure;
  }
  bool Is(TKind Other) const { return Kind == Other; }
  // The run goes on with the next item.
  bool GoesOn() const { return Kind != TKind::Cancelled && Kind != TKind::Aborted; }

  TKind Kind = TKind::Done;
  // Failed and Aborted: the error as the failure event reported it, and the system's reason
  // where the system refused.
  int32_t NativeError = 0;
  std::string Message;
  std::string Reason;
};
