// The extraction entry point: selects the items a mask names and extracts them.
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"

void TXABaseArchiver::ExtractFiles(const std::string& FileMask, int32_t SearchAttr, const std::string& ExclusionMask) {
  if (!FIsOpen) throw EXAException(neNotOpen, this);
  if (FBatchDepth > 0) throw EXAException(neUpdatePending, this);
  SelectItems(FileMask, SearchAttr, ExclusionMask);
  ProcessFiles(poExtract);
}
