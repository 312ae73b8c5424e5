// Reads arbitrary bytes as what a resumed download believes: a 206's Content-Range and the record
// kept beside a part, which a crash or anyone may have left in any state. Only the client's own
// errors may come out, and a record read back must write out the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/ContentRange.h"
#include "net/IdException.h"
#include "net/ResumeRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  try {
    const TContentRange range = ParseContentRange(text);
    if (range.First > range.Last || range.Last >= range.Complete) std::abort();
  } catch (const EIdException&) {
  }
  if (const std::optional<TResumeRecord> record = ParseResumeRecord(text)) {
    if (FormatResumeRecord(*record) != text || !IsUsableValidator(record->Validator)) std::abort();
  }
  return 0;
}
