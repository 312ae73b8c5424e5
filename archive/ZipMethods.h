// The compression method numbers of the ZIP format's registry, each named once.
#pragma once
#include <cstdint>

constexpr uint16_t MethodStored = 0;
constexpr uint16_t MethodShrunk = 1;
constexpr uint16_t MethodReduced1 = 2;
constexpr uint16_t MethodReduced2 = 3;
constexpr uint16_t MethodReduced3 = 4;
constexpr uint16_t MethodReduced4 = 5;
constexpr uint16_t MethodImploded = 6;
constexpr uint16_t MethodTokenized = 7;
constexpr uint16_t MethodDeflated = 8;
constexpr uint16_t MethodDeflate64 = 9;
constexpr uint16_t MethodDclImploded = 10;
constexpr uint16_t MethodBzip2 = 12;
constexpr uint16_t MethodLzma = 14;
constexpr uint16_t MethodCmpsc = 16;
constexpr uint16_t MethodIbmTerse = 18;
constexpr uint16_t MethodLz77 = 19;
constexpr uint16_t MethodZstandardOld = 20;
constexpr uint16_t MethodZstandard = 93;
constexpr uint16_t MethodMp3 = 94;
constexpr uint16_t MethodXz = 95;
constexpr uint16_t MethodJpeg = 96;
constexpr uint16_t MethodWavPack = 97;
constexpr uint16_t MethodPpmd = 98;
constexpr uint16_t MethodWinZipAes = 99;

// A method of the registry. One without a decompressor here is data this build cannot decode,
// never the component's own block format.
bool IsRegisteredZipMethod(uint16_t Method);
// The short name listings show for a method; null for one they show by number.
const char* ZipMethodName(uint16_t Method);
