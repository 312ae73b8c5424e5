// Four lines: a tag, the address, the validator, the whole length.
#include "net/ResumeRecord.h"

#include <vector>

namespace {

// The first line must match this tag exactly, or the record is rejected.
const char* const Tag = "maj-reprise 1";
constexpr size_t MaxUrlLength = 8192;
constexpr size_t MaxValidatorLength = 512;
constexpr size_t MaxLengthDigits = 18;

// Only bytes 0x20 to 0x7E pass. A byte above 0x7E fails one of the two tests whether char is
// signed or not.
bool IsPrintable(const std::string& Text, size_t MaxLength) {
  if (Text.empty() || Text.size() > MaxLength) return false;
  for (const char c : Text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// Digits as std::to_string writes them: no sign, no leading zero.
std::optional<int64_t> ParseLength(const std::string& Text) {
  // At most 18 digits keeps std::stoll below its range. "0" passes, but "007" is rejected as
  // something std::to_string never writes.
  if (Text.empty() || Text.size() > MaxLengthDigits || Text.find_first_not_of("0123456789") != std::string::npos ||
      (Text[0] == '0' && Text.size() > 1))
    return std::nullopt;
  return std::stoll(Text);
}

}  // namespace

bool IsUsableValidator(const std::string& Validator) { return IsPrintable(Validator, MaxValidatorLength); }

bool IsStrongETag(const std::string& Validator) {
  return Validator.size() >= 2 && Validator.front() == '"' && Validator.back() == '"';
}

std::string FormatResumeRecord(const TResumeRecord& Record) {
  // Each of the four lines ends with LF, the last one included.
  return std::string(Tag) + "\n" + Record.Url + "\n" + Record.Validator + "\n" + std::to_string(Record.Complete) + "\n";
}

std::optional<TResumeRecord> ParseResumeRecord(const std::string& Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // After the loop, start is just past the last LF found.
  for (size_t end; (end = Text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(Text.substr(start, end - start));
  // Text after the last LF, a missing final LF or an extra blank line each make the record
  // unreadable: "a\nb\nc\n5" leaves start short of the size.
  if (start != Text.size() || lines.size() != 4 || lines[0] != Tag) return std::nullopt;
  const std::optional<int64_t> complete = ParseLength(lines[3]);
  // The URL must be non-empty printable ASCII of at most 8192 bytes.
  if (!IsPrintable(lines[1], MaxUrlLength) || !IsUsableValidator(lines[2]) || !complete) return std::nullopt;
  return TResumeRecord{lines[1], lines[2], *complete};
}
