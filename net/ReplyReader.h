// Line and byte reading over whatever the socket delivers, however it is cut.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Buffered reading of a reply: head lines, then body bytes handed out from the buffer itself.
class TReplyReader {
public:
  // Receive fills a buffer and returns the bytes read, 0 once the peer has closed.
  using TReceive = std::function<size_t(char* Buffer, size_t Count)>;
  static constexpr size_t DefaultCapacity = 262144;
  // Capacity bounds one receive and must exceed every line's MaxLength.
  explicit TReplyReader(TReceive Receive, size_t Capacity = DefaultCapacity);

  // The next line without its LF (and CR). False when the peer closed before any byte of it;
  // raises EIdException when it closes inside the line or the line exceeds MaxLength.
  bool ReadLine(std::string& Line, size_t MaxLength);
  // Up to Count of the next bytes, receiving only when none are waiting; empty once the peer
  // has closed. The view lasts until the next call.
  std::string_view ReadSome(size_t Count);

private:
  // Receives after the waiting bytes, moving them to the front only when no room is left
  // behind them; false once the peer has closed.
  bool Fill();

  TReceive Source;
  std::vector<char> Buffer;
  size_t Start = 0;  // the waiting bytes are [Start, End)
  size_t End = 0;
};
