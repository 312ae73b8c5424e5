// Reading a reply body by length, by chunks or until close, with bounded framing lines.
#include "net/ReplyBody.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "net/IdException.h"

namespace {

constexpr size_t MaxChunkLineLength = 4096;
constexpr size_t MaxTrailerFields = 256;

bool ContainsNoCase(const std::string& Text, const std::string& Word) {
  auto lowered = Text;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered.find(Word) != std::string::npos;
}

int64_t ParseLength(const std::string& Text) {
  if (Text.empty() || Text.size() > 18 || Text.find_first_not_of("0123456789") != std::string::npos)
    throw EIdException("Longueur de réponse HTTP incorrecte : " + Text.substr(0, 40));
  return std::stoll(Text);
}

[[noreturn]] void FailCutShort() { throw EIdConnectionCut(); }

// A line of the chunk framing; false when the connection closed before or inside it.
bool ReadFramingLine(TReplyReader& Reader, std::string& Line) {
  try {
    return Reader.ReadLine(Line, MaxChunkLineLength);
  } catch (const EIdConnClosedGracefully&) {
    return false;
  }
}

// "1a3f" with an optional ";extension"; blanks may surround the number.
int64_t ParseChunkSize(const std::string& Line) {
  const std::string size = Line.substr(0, Line.find(';'));
  const size_t first = size.find_first_not_of(" \t");
  const size_t last = size.find_last_not_of(" \t");
  if (first == std::string::npos || last - first >= 15)
    throw EIdException("Bloc de réponse HTTP incorrect : " + Line.substr(0, 40));
  int64_t value = 0;
  for (size_t i = first; i <= last; ++i) {
    const int c = std::tolower(static_cast<unsigned char>(size[i]));
    if (!std::isxdigit(c)) throw EIdException("Bloc de réponse HTTP incorrect : " + Line.substr(0, 40));
    value = value * 16 + (std::isdigit(c) ? c - '0' : c - 'a' + 10);
  }
  return value;
}

// Up to Count bytes (all of them when Count is negative), handed on from the reader's buffer;
// false when the connection closed first.
bool CopyBytes(TReplyReader& Reader, int64_t Count, const std::function<void(const char*, size_t)>& Sink) {
  while (Count != 0) {
    const bool all = Count < 0 || static_cast<uint64_t>(Count) > SIZE_MAX;
    const size_t wanted = all ? SIZE_MAX : static_cast<size_t>(Count);
    const std::string_view bytes = Reader.ReadSome(wanted);
    if (bytes.empty()) return false;
    Sink(bytes.data(), bytes.size());
    if (Count > 0) Count -= static_cast<int64_t>(bytes.size());
  }
  return true;
}

void ReadChunks(TReplyReader& Reader, const std::function<void(const char*, size_t)>& Sink) {
  std::string line;
  for (;;) {
    if (!ReadFramingLine(Reader, line)) FailCutShort();
    const int64_t size = ParseChunkSize(line);
    if (size == 0) break;
    if (!CopyBytes(Reader, size, Sink) || !ReadFramingLine(Reader, line)) FailCutShort();
  }
  // Trailer fields up to the blank line, no more of them than a head may have: an endless
  // trailer would hold the transfer for ever. The body is whole by now, so a close here is no loss.
  for (size_t fields = 0; ReadFramingLine(Reader, line) && !line.empty(); ++fields)
    if (fields == MaxTrailerFields) throw EIdException("En-tête de réponse HTTP trop long.");
}

}  // namespace

TBodyFraming BodyFraming(const TReplyHead& Head) {
  TBodyFraming framing;
  for (const std::string& coding : Head.Values("Transfer-Encoding"))
    if (ContainsNoCase(coding, "chunked")) framing.Kind = TBodyFraming::bkChunked;
  if (framing.Kind == TBodyFraming::bkChunked) return framing;
  const std::vector<std::string> lengths = Head.Values("Content-Length");
  if (Head.Code == 204 || Head.Code == 304) {
    framing.Kind = TBodyFraming::bkLength;
    return framing;
  }
  if (lengths.empty()) return framing;
  framing.Kind = TBodyFraming::bkLength;
  framing.Length = ParseLength(lengths.front());
  return framing;
}

void ReadBody(TReplyReader& Reader, const TBodyFraming& Framing, const std::function<void(const char*, size_t)>& Sink) {
  switch (Framing.Kind) {
    case TBodyFraming::bkLength:
      if (!CopyBytes(Reader, Framing.Length, Sink)) FailCutShort();
      return;
    case TBodyFraming::bkChunked:
      ReadChunks(Reader, Sink);
      return;
    case TBodyFraming::bkClose:
      CopyBytes(Reader, -1, Sink);
      return;
  }
}
