// POSIX file names: "/" delimits, only ".." leads up, "/" starts a full path and ":" means nothing.
#include "platform/FileNameRules.h"
#include "platform/Paths.h"

#include <locale.h>
#include <wctype.h>

std::string ExtractFileDrive(const std::string&) { return std::string(); }

bool IsParentFolderComponent(const std::string& Component) { return Component == ".."; }

bool ColonReachesElsewhere(const std::string&) { return false; }

bool IsFullPath(const std::string& Name) {
  return Name.find("//") != std::string::npos || (!Name.empty() && Name[0] == '/');
}

namespace {

// Lower case of any character, whatever the user's locale: C.UTF-8 knows all of Unicode, and
// without it ASCII alone folds.
wint_t FoldedCharacter(wint_t C) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  if (utf8) return towlower_l(C, utf8);
  return C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C;
}

void AppendUtf8(std::string& Text, wint_t C) {
  if (C < 0x80) {
    Text += char(C);
    return;
  }
  const int tail = C < 0x800 ? 1 : C < 0x10000 ? 2 : 3;
  Text += char((0xF00 >> tail) | (C >> (6 * tail)));
  for (int k = tail - 1; k >= 0; --k) Text += char(0x80 | ((C >> (6 * k)) & 0x3F));
}

size_t Utf8Length(unsigned char Lead) {
  return Lead < 0x80 ? 1 : (Lead >> 5) == 6 ? 2 : (Lead >> 4) == 14 ? 3 : (Lead >> 3) == 30 ? 4 : 0;
}

}  // namespace

// Names are UTF-8 here; a byte that starts no valid sequence stands for itself.
std::string FileNameFoldKey(const std::string& Component) {
  const std::string name = Component.substr(0, Component.find_last_not_of(". ") + 1);
  std::string key;
  key.reserve(name.size());
  for (size_t at = 0; at < name.size();) {
    const unsigned char lead = name[at];
    // ASCII, nearly every name, folds without asking the locale.
    if (lead < 0x80) {
      key += char(lead >= 'A' && lead <= 'Z' ? lead - 'A' + 'a' : lead);
      ++at;
      continue;
    }
    const size_t length = Utf8Length(lead);
    bool valid = length > 0 && at + length <= name.size();
    wint_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(name[at + k]) >> 6) == 2;
      c = (c << 6) | (name[at + k] & 0x3F);
    }
    if (!valid) {
      key += name[at++];
      continue;
    }
    AppendUtf8(key, FoldedCharacter(c));
    at += length;
  }
  return key;
}
