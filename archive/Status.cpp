// The item statuses that carry a failure.
#include "archive/Status.h"

#include "archive/XAExcept.h"
#include "platform/FileStream.h"

// The other constructors here all go through this one, which leaves FSystemError at its default.
TXAStatus TXAStatus::Failure(TCode Code, int32_t NativeError, std::string Reason, std::string Subject) {
  TXAStatus failure(Code);
  failure.FNativeError = NativeError;
  failure.FReason = std::move(Reason);
  failure.FSubject = std::move(Subject);
  return failure;
}

// Carries a reason with code Done and native error 0.
TXAStatus TXAStatus::Warning(std::string Reason) { return Failure(TCode::Done, 0, std::move(Reason)); }

TXAStatus TXAStatus::Damaged(std::string Reason) {
  return Failure(TCode::DamagedData, neBadItemData, std::move(Reason));
}

// The reason is the system's text for SystemError, whose number is also kept.
TXAStatus TXAStatus::System(int32_t NativeError, int SystemError, std::string Subject) {
  TXAStatus failure = Failure(TCode::SystemFailure, NativeError, SystemErrorText(SystemError), std::move(Subject));
  failure.FSystemError = SystemError;
  return failure;
}

// Rounds up to whole MiB: 1 byte reads as 1 MiB, 1,048,577 bytes as 2 MiB.
TXAStatus TXAStatus::OverMemory(uint64_t Needed) {
  constexpr uint64_t MiB = uint64_t(1) << 20;
  return Failure(TCode::OverMemoryBudget, neBadItemData,
                 "needs " + std::to_string((Needed + MiB - 1) / MiB) + " MiB of memory");
}
