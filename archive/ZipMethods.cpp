// The registry of ZIP compression methods with the names listings give them.
#include "archive/ZipMethods.h"

namespace {

struct TZipMethod {
  uint16_t Number;
  const char* Name;  // null: listed by number
};

// Find searches this table front to back; an entry with a null name is a known method that
// listings show by number.
constexpr TZipMethod Registry[] = {
    {MethodStored, "Stored"},      {MethodShrunk, "Shrink"},
    {MethodReduced1, "Reduce1"},   {MethodReduced2, "Reduce2"},
    {MethodReduced3, "Reduce3"},   {MethodReduced4, "Reduce4"},
    {MethodImploded, "Implode"},   {MethodTokenized, nullptr},
    {MethodDeflated, "Deflate"},   {MethodDeflate64, "Deflate64"},
    {MethodDclImploded, "TERSE"},  {MethodBzip2, "BZip2"},
    {MethodLzma, "LZMA"},          {MethodCmpsc, nullptr},
    {MethodIbmTerse, "IBM TERSE"}, {MethodLz77, "LZ77"},
    {MethodZstandardOld, nullptr}, {MethodZstandard, "Zstd"},
    {MethodMp3, nullptr},          {MethodXz, "XZ"},
    {MethodJpeg, "JPEG"},          {MethodWavPack, "WavPack"},
    {MethodPpmd, "PPMd"},          {MethodWinZipAes, nullptr},
};

// Returns the first entry with that number, or null.
const TZipMethod* Find(uint16_t Method) {
  for (const TZipMethod& method : Registry)
    if (method.Number == Method) return &method;
  return nullptr;
}

}  // namespace

// True for every entry, named or not.
bool IsRegisteredZipMethod(uint16_t Method) { return Find(Method) != nullptr; }

// Null both for unknown methods and for known ones without a name; IsRegisteredZipMethod tells the
// two apart.
const char* ZipMethodName(uint16_t Method) {
  const TZipMethod* method = Find(Method);
  return method ? method->Name : nullptr;
}
