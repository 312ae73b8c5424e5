// Decoding one item into a stream, as test and extract to standard output do, and what became of it.
#pragma once
#include <cstdint>
#include <string>

#include "tools/xanarc/Report.h"

class TComponent;
class TStream;
class TXanarc;

struct TDecodeResult {
  TItemOutcome Outcome;
  std::string Message;  // why it failed, or what is odd about an item done; empty when neither
};

// What became of an item that ended with Status; Component words its failure.
TDecodeResult DescribeStatus(const TXAStatus& Status, const TComponent& Component);

// Decodes the item into Output and says what became of it.
TDecodeResult DecodeOneItem(TXanarc& Archiver, int32_t Index, TStream& Output);

// Makes Archiver skip an encrypted item whose password is missing or wrong instead of asking.
void SkipItemsWithoutPassword(TXanarc& Archiver);
