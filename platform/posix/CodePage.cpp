// Stored names decoded through iconv on POSIX, where text is UTF-8.
#include "platform/CodePage.h"

#include <algorithm>
#include <cerrno>

#include <iconv.h>

#include "platform/Exception.h"

namespace {

// ASCII bytes mean the same in CP850 and UTF-8, so such text skips the converter.
bool IsAscii(const std::string& Text) {
  return std::all_of(Text.begin(), Text.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

class TConverter {
public:
  TConverter(const char* To, const char* From) : Cd(iconv_open(To, From)) {
    if (Cd == reinterpret_cast<iconv_t>(-1))
      throw Exception(std::string("Cannot convert text from ") + From + " to " + To);
  }
  ~TConverter() { iconv_close(Cd); }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  std::string Convert(const std::string& Text) {
    std::string result(Text.size() * 4, '\0');  // every CP850 byte becomes at most 3 bytes
    char* in = const_cast<char*>(Text.data());
    size_t inLeft = Text.size();
    char* out = result.data();
    size_t outLeft = result.size();
    // Resets the shift state that an earlier call on this thread's converter may have left.
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0 && iconv(Cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
      // Only invalid or incomplete input is replaced. Any other error stops the loop and keeps
      // what was converted so far.
      if (errno != EILSEQ && errno != EINVAL) break;
      // A byte the code page does not hold becomes a question mark.
      ++in;
      --inLeft;
      *out++ = '?';
      --outLeft;
    }
    // Cuts off the unused tail of the buffer.
    result.resize(result.size() - outLeft);
    return result;
  }

private:
  iconv_t Cd;
};

}  // namespace

std::string OemToAnsi(const std::string& Text) {
  if (IsAscii(Text)) return Text;
  // Each thread gets its own converter, opened on its first non-ASCII text. Opening it throws when
  // iconv lacks CP850.
  thread_local TConverter converter("UTF-8", "CP850");
  return converter.Convert(Text);
}

bool SystemNamesAreUtf8() { return true; }

std::string Utf8ToAnsi(const std::string& Text) { return Text; }

std::string AnsiToUtf8(const std::string& Text) { return Text; }

size_t NextCharacter(const std::string& Text, size_t At) {
  ++At;
  while (At < Text.size() && (static_cast<unsigned char>(Text[At]) & 0xC0) == 0x80) ++At;
  return At;
}
