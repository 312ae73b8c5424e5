// Reads arbitrary bytes as a server's reply, delivered in pieces of sizes the input chooses, then
// reads its first line as a release date. Only the client's own errors and the date converter's
// may come out.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "net/IdException.h"
#include "net/ReplyBody.h"
#include "net/ReplyHead.h"
#include "net/ReplyReader.h"
#include "platform/DateText.h"

namespace {

// A bounded body, as the version page is read: the rest is counted, not kept.
constexpr size_t KeptBody = 4096;

std::string ReadReply(const uint8_t* Data, size_t Size) {
  if (Size == 0) return {};
  const size_t piece = Data[0] % 17 + 1;  // cuts every line and chunk header somewhere
  size_t next = 1;
  TReplyReader reader(
      [&](char* Buffer, size_t Count) {
        const size_t n = std::min({Count, piece, Size - next});
        std::memcpy(Buffer, Data + next, n);
        next += n;
        return n;
      },
      32768);  // above the longest head line, small enough to wrap often
  std::string body;
  try {
    const TReplyHead head = ReadReplyHead(reader);
    ReadBody(reader, BodyFraming(head), [&](const char* Bytes, size_t Count) {
      body.append(Bytes, std::min(Count, KeptBody - std::min(KeptBody, body.size())));
    });
  } catch (const EIdException&) {
  }
  return body;
}

void ReadReleaseDate(const std::string& Body) {
  const std::string firstLine = Body.substr(0, Body.find('\n'));
  try {
    volatile double date = StrToDate(firstLine);
    (void)date;
  } catch (const EConvertError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  ReadReleaseDate(ReadReply(Data, Size));
  return 0;
}
