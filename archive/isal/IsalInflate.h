// The ISA-L inflate engine of deflated items.
#pragma once
#include <memory>

#include "archive/internal/ItemInflater.h"

struct inflate_state;

// ISA-L reads raw deflate data: this one skips the synthetic zlib header and, like zlib, takes
// the four bytes after the end of the deflate data as the check value before it reports the end
// of the stream.
class TIsalItemInflater : public TItemInflater {
public:
  TIsalItemInflater();
  ~TIsalItemInflater() override;

  void SetInput(const uint8_t* Data, size_t Count) override;
  size_t InputLeft() const override;
  int Inflate(TByteBuffer& Out) override;
  bool RoomUsedUp() const override { return RoomLeft == 0; }
  int End() override { return 0; }

private:
  int ReadHeader();
  int ReadCheckValue();

  std::unique_ptr<inflate_state> State;
  size_t HeaderBytes = 0;  // of the synthetic header, read so far
  bool Ended = false;
  size_t CheckBytes = 0;  // bytes read after the end of the deflate data
  size_t RoomLeft = 0;
};
