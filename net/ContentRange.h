// The range a partial reply (206) says it carries, read strictly: a server that lies about it
// must not get its bytes spliced into a kept download.
#pragma once
#include <cstdint>
#include <string>

// "bytes First-Last/Complete": the bytes First to Last (both included) of a resource of
// Complete bytes.
struct TContentRange {
  int64_t First = 0;
  int64_t Last = 0;
  int64_t Complete = 0;
};

// Raises EIdException unless Value is exactly one satisfied byte range of a known length, with
// First <= Last < Complete (no "*", no other unit, no blank inside, no number past 18 digits).
TContentRange ParseContentRange(const std::string& Value);
