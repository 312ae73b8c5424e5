// One item decoded to a stream, its failure classified.
#include "tools/xanarc/ItemDecoding.h"

#include <exception>

#include "archive/DirManager.h"
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"

TDecodeResult DecodeOneItem(TXanarc& Archiver, int32_t Index, TStream& Output) {
  try {
    Archiver.DecodeItem(Index, Output);
    return {Archiver.SkipFile() ? TItemOutcome::SkippedForPassword : TItemOutcome::Done, ""};
  } catch (const EXAException& e) {
    const TDirItem& item = Archiver.Directory()->Items.ItemPtr(Index);
    return {FailureOutcome(item, e.NativeError, e.Reason), FailureText(e.NativeError, e.Message, e.Reason)};
  } catch (const std::exception& e) {
    return {TItemOutcome::BadData, e.what()};
  }
}

void SkipItemsWithoutPassword(TXanarc& Archiver) {
  Archiver.OnPassword = [](TObject*, const std::string&, std::string&, bool& Skip) { Skip = true; };
}
