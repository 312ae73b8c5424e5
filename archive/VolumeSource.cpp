// Which volume of a set an archive is on, as the directory and the decoder track it.
#include "archive/VolumeSource.h"

void TXAVolumeNumberInfo::Reset() {
  Kind = vkUnknown;
  Number = -1;
  LastNumber = -1;
}

void TXAVolumeNumberInfo::SetFirst() {
  Number = 0;
  Kind = vkFirst;
}

void TXAVolumeNumberInfo::SetLast() {
  Number = LastNumber;
  Kind = vkLast;
}

void TXAVolumeNumberInfo::SetNumber(int32_t n) {
  Kind = vkNumbered;
  Number = n;
}

bool TXAVolumeNumberInfo::IsFirst() const { return Number == 0; }

bool TXAVolumeNumberInfo::IsLast() const { return LastNumber == -1 ? Kind == vkLast : Number == LastNumber; }

bool TXAVolumeNumberInfo::SameVolume(const TXAVolumeNumberInfo& Other) const {
  if (IsLast()) return Other.IsLast();
  if (IsFirst()) return Other.IsFirst();
  if (Number < 0) return Kind == Other.Kind;
  return Number == Other.Number;
}
