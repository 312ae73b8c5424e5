// The receive buffer behind the head and body parsers.
#include "net/ReplyReader.h"

#include <algorithm>
#include <cstring>

#include "net/IdException.h"

TReplyReader::TReplyReader(TReceive Receive, size_t Capacity) : Source(std::move(Receive)), Buffer(Capacity) {}

bool TReplyReader::Fill() {
  // With nothing waiting, both offsets go back to 0 so the whole capacity is free again.
  if (Start == End) {
    Start = 0;
    End = 0;
  } else if (End == Buffer.size()) {
    std::memmove(Buffer.data(), Buffer.data() + Start, End - Start);
    End -= Start;
    Start = 0;
  }
  const size_t count = Source(Buffer.data() + End, Buffer.size() - End);
  // The count is clamped to the room so that End never passes the buffer's size.
  End += std::min(count, Buffer.size() - End);
  return count > 0;
}

bool TReplyReader::ReadLine(std::string& Line, size_t MaxLength) {
  size_t searched = 0;  // bytes after Start known to hold no LF
  for (;;) {
    const char* first = Buffer.data() + Start;
    // Only the bytes not yet searched are scanned, so a long line is not rescanned after each
    // fill.
    const char* end = static_cast<const char*>(std::memchr(first + searched, '\n', End - Start - searched));
    if (end) {
      Line.assign(first, end);
      // Start moves past the LF by the length before the CR is dropped.
      Start += Line.size() + 1;
      if (!Line.empty() && Line.back() == '\r') Line.pop_back();
      if (Line.size() > MaxLength) throw EIdException("Ligne de réponse HTTP trop longue.");
      return true;
    }
    searched = End - Start;
    // A full buffer with no LF in it can never complete the line, so it raises instead of filling.
    if (searched > MaxLength || searched == Buffer.size()) throw EIdException("Ligne de réponse HTTP trop longue.");
    if (!Fill()) {
      // A close after part of a line has arrived raises, while a close between lines returns
      // false.
      if (searched > 0) throw EIdConnClosedGracefully();
      return false;
    }
  }
}

std::string_view TReplyReader::ReadSome(size_t Count) {
  if (Start == End && !Fill()) return {};
  // The view points into Buffer, and the next Fill may move or overwrite those bytes.
  const size_t count = std::min(Count, End - Start);
  const std::string_view bytes(Buffer.data() + Start, count);
  Start += count;
  return bytes;
}
