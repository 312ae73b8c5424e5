#pragma once
// How the directory and the decoder reach the volumes of an open archive.

#include <cstdint>

class TStream;

// Which volume of a set: the first, the last, a numbered one, or not known yet.
class TXAVolumeNumberInfo {
public:
  enum : uint8_t { vkFirst = 0, vkLast = 1, vkNumbered = 2, vkUnknown = 3 };
  TXAVolumeNumberInfo() { Reset(); }
  void Reset();
  void SetFirst();
  void SetLast();
  void SetNumber(int32_t n);
  bool IsFirst() const;
  bool IsLast() const;
  bool SameVolume(const TXAVolumeNumberInfo& Other) const;

  uint8_t Kind = vkUnknown;
  int32_t Number = -1;
  int32_t LastNumber = -1;
};

// The volumes of an open archive, owned by the component. The current volume is handed out on
// each call, since opening another one replaces it.
class TXAVolumeSource {
public:
  virtual TStream& CurrentVolume() = 0;
  // Makes Volume the current one; false when that is the file already current.
  virtual bool SwitchVolume(TXAVolumeNumberInfo& Volume) = 0;

protected:
  ~TXAVolumeSource() = default;
};
