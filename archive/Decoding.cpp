// Answers callers' questions about the decoders from the one place that chooses them.
#include "archive/Decoding.h"

#include "archive/internal/Decompressor.h"

bool DecodesMethod(uint16_t Method) { return MakeDecompressor(Method, {}) != nullptr; }
