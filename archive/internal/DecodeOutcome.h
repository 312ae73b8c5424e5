// How decoding one item ended, said once by the decoder route that ended it.
#pragma once
#include <cstdint>

#include "archive/XAExcept.h"

struct TDecodeOutcome {
  enum class TKind { Done, Failed, Cancelled, Skipped };
  TKind Kind = TKind::Done;
  // The native error a failure raises unless the caller keeps damaged output.
  int32_t NativeError = 0;

  static TDecodeOutcome Done() { return {TKind::Done, 0}; }
  static TDecodeOutcome Failed() { return {TKind::Failed, neBadItemData}; }
  static TDecodeOutcome Cancelled() { return {TKind::Cancelled, 0}; }
  static TDecodeOutcome Skipped() { return {TKind::Skipped, 0}; }
  bool Is(TKind Which) const { return Kind == Which; }
};
