// One item decoded to a stream, its failure classified.
#include "tools/xanarc/ItemDecoding.h"

#include <exception>

#include "archive/XAExcept.h"
#include "archive/Xanarc.h"

// Done keeps the status's reason, a warning about an item that is otherwise good. PassedOver and
// Cancelled items count as never reached.
TDecodeResult DescribeStatus(const TXAStatus& Status, const TComponent& Component) {
  using enum TXAStatus::TCode;
  switch (Status.Code()) {
    case Done:
      return {TItemOutcome::Done, Status.Reason()};
    case Skipped:
      return {TItemOutcome::SkippedForPassword, ""};
    case KeptExisting:
      return {TItemOutcome::KeptExisting, ""};
    case PassedOver:
    case Cancelled:
      return {TItemOutcome::NotReached, ""};
    default:
      return {FailureOutcome(Status), FailureText(Status, Component)};
  }
}

// A component exception is turned into a status and classified like a returned one. Any other
// exception is bad data with its own text.
TDecodeResult DecodeOneItem(TXanarc& Archiver, int32_t Index, TStream& Output) {
  try {
    return DescribeStatus(Archiver.DecodeItem(Index, Output), Archiver);
  } catch (const EXAException& e) {
    return DescribeStatus(StatusOf(e), Archiver);
  } catch (const std::exception& e) {
    return {TItemOutcome::BadData, e.what()};
  }
}

void SkipItemsWithoutPassword(TXanarc& Archiver) {
  // Every password request is answered with Skip, so nothing is asked on a terminal.
  Archiver.OnPassword = [](TObject*, const std::string&, std::string&, bool& Skip) { Skip = true; };
}
