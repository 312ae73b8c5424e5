// The permission bits that DOS attributes, or an item's Unix mode, give a file.
#pragma once
#include <cstdint>

#include <sys/stat.h>

#include "platform/Files.h"

constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Current: the file's mode now. A read-only attribute takes every write bit away; a writable
// one gives the owner's back only when no one may write.
inline mode_t ModeWithAttributes(mode_t Current, uint32_t Attr, bool UnixMode) {
  mode_t mode = Current & 07777;
  if (UnixMode) mode = (mode & ~0777) | ((Attr >> 16) & 0777);
  if (Attr & faReadOnly)
    mode &= ~WriteBits;
  else if (!UnixMode && (mode & WriteBits) == 0)
    mode |= S_IWUSR;
  return mode;
}
