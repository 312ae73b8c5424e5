// One satisfied byte range, every number checked before it is believed.
#include "net/ContentRange.h"

#include "net/FieldText.h"
#include "net/IdException.h"

namespace {

[[noreturn]] void RaiseBadRange(const std::string& Value) {
  throw EIdException("Plage de réponse HTTP incorrecte : " + Value.substr(0, 80));
}

// The digits of Value from Pos up to the first character that is not one; at least one, at
// most 18, so that the number fits.
int64_t ReadNumber(const std::string& Value, size_t& Pos) {
  const size_t start = Pos;
  int64_t number = 0;
  while (Pos < Value.size() && Value[Pos] >= '0' && Value[Pos] <= '9') {
    if (Pos - start == 18) RaiseBadRange(Value);
    number = number * 10 + (Value[Pos++] - '0');
  }
  if (Pos == start) RaiseBadRange(Value);
  return number;
}

void Expect(const std::string& Value, size_t& Pos, char Wanted) {
  if (Pos >= Value.size() || Value[Pos] != Wanted) RaiseBadRange(Value);
  ++Pos;
}

}  // namespace

TContentRange ParseContentRange(const std::string& Value) {
  constexpr size_t UnitLength = 6;  // "bytes "
  if (Lower(Value.substr(0, UnitLength)) != "bytes ") RaiseBadRange(Value);
  size_t pos = UnitLength;
  TContentRange range;
  range.First = ReadNumber(Value, pos);
  Expect(Value, pos, '-');
  range.Last = ReadNumber(Value, pos);
  Expect(Value, pos, '/');
  range.Complete = ReadNumber(Value, pos);
  if (pos != Value.size() || range.First > range.Last || range.Last >= range.Complete) RaiseBadRange(Value);
  return range;
}
