// Writing and reading the signed version page, strictly: every byte is either a field the
// updater acts on or part of the one signature line.
#include "crypto/ReleasePage.h"

#include <vector>

#include "platform/DateText.h"

namespace {

// Field prefixes are compared byte for byte, including case and the single space.
const std::string LengthField = "archive-length: ";
const std::string DigestField = "archive-sha256: ";
const std::string ExpiresField = "expires: ";
const std::string SignatureField = "signature: ";
// The signature line is 11 bytes of "signature: ", then 128 hex digits for the 64 bytes, then the
// LF: 140 bytes.
constexpr size_t SignatureLineSize = 11 + 128 + 1;
// Eighteen nines are below 2^63, about 9.22e18, so value * 10 + digit in ArchiveLength cannot
// overflow.
constexpr size_t MaxLengthDigits = 18;  // below 2^63

[[noreturn]] void Refuse(const std::string& Why) { throw EReleasePage("version page: " + Why); }

// The next LF-ended line, without its LF.
std::string_view TakeLine(std::string_view& Rest, const char* Name) {
  // A last line without an LF is refused, so no text can trail the final field unterminated.
  const size_t end = Rest.find('\n');
  if (end == std::string_view::npos) Refuse(std::string("no ") + Name + " line");
  const std::string_view line = Rest.substr(0, end);
  Rest.remove_prefix(end + 1);
  return line;
}

std::string_view FieldValue(std::string_view Line, const std::string& Field) {
  // A line shorter than Field or differing in case fails. For example, "Expires: 2027-03-13" is
  // refused.
  if (Line.substr(0, Field.size()) != Field) Refuse("expected \"" + Field + "\"");
  return Line.substr(Field.size());
}

TDateTime IsoDate(std::string_view Text, const char* Name) {
  TDateTime date = 0;
  if (!TryIsoStrToDate(std::string(Text), date)) Refuse(std::string(Name) + " is not a date YYYY-MM-DD");
  return date;
}

// This refuses an empty string, any sign or other non-digit, and any leading zero. That last rule
// rejects both "0" and "007", so a length is at least 1.
int64_t ArchiveLength(std::string_view Text) {
  const bool digits = !Text.empty() && Text.size() <= MaxLengthDigits &&
                      Text.find_first_not_of("0123456789") == std::string_view::npos && Text[0] != '0';
  if (!digits) Refuse("the archive length is not a positive number");
  int64_t value = 0;
  for (char c : Text) value = value * 10 + (c - '0');
  return value;
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

}  // namespace

// Returns false unless the text has exactly two digits per byte. On a bad digit, Bytes may already
// be partly written.
bool BytesFromHex(std::string_view Hex, uint8_t* Bytes, size_t Count) {
  if (Hex.size() != Count * 2) return false;
  for (size_t at = 0; at < Count; ++at) {
    const int high = HexDigit(Hex[2 * at]), low = HexDigit(Hex[2 * at + 1]);
    if (high < 0 || low < 0) return false;
    // For example, "a7" gives 10 << 4 | 7, which is 0xA7.
    Bytes[at] = static_cast<uint8_t>(high << 4 | low);
  }
  return true;
}

std::string HexOf(const uint8_t* Bytes, size_t Count) {
  static const char Digits[] = "0123456789abcdef";
  std::string text;
  for (size_t at = 0; at < Count; ++at) {
    text += Digits[Bytes[at] >> 4];
    text += Digits[Bytes[at] & 15];
  }
  return text;
}

std::string ReleasePageFields(const TReleasePage& Page) {
  // The order is date, length, digest, expiry, each ended by LF. ReadReleaseFields takes them in
  // exactly this order.
  return DateToIsoStr(Page.ReleaseDate) + "\n" + LengthField + std::to_string(Page.ArchiveLength) + "\n" + DigestField +
         HexOf(Page.ArchiveSha256.data(), Page.ArchiveSha256.size()) + "\n" + ExpiresField +
         DateToIsoStr(Page.Expires) + "\n";
}

std::string SignedReleasePage(const TReleasePage& Page, const TEd25519Seed& Seed) {
  const std::string fields = ReleasePageFields(Page);
  TMemoryStream message;
  message.WriteBuffer(fields.data(), static_cast<int64_t>(fields.size()));
  // WriteBuffer leaves the position at the end, and Ed25519Sign reads from the position. Without
  // the rewind, the signed message would be empty.
  message.SetPosition(0);
  const TEd25519Signature signature = Ed25519Sign(Seed, message);
  return fields + SignatureField + HexOf(signature.data(), signature.size()) + "\n";
}

TReleasePage ReadReleaseFields(std::string_view Fields) {
  TReleasePage page;
  page.ReleaseDate = IsoDate(TakeLine(Fields, "date"), "the release date");
  page.ArchiveLength = ArchiveLength(FieldValue(TakeLine(Fields, "length"), LengthField));
  const std::string_view digest = FieldValue(TakeLine(Fields, "digest"), DigestField);
  // BytesFromHex alone also accepts upper case. This extra check keeps one spelling per digest,
  // matching HexOf.
  if (digest.find_first_not_of("0123456789abcdef") != std::string_view::npos ||
      !BytesFromHex(digest, page.ArchiveSha256.data(), page.ArchiveSha256.size()))
    Refuse("the archive digest is not 64 lower-case hexadecimal digits");
  page.Expires = IsoDate(FieldValue(TakeLine(Fields, "expiry"), ExpiresField), "the expiry");
  // Any text after the expiry line is refused, so the fields are exactly four lines.
  if (!Fields.empty()) Refuse("more lines than the fields");
  return page;
}

TReleasePage ReadSignedReleasePage(std::string_view Page, const TEd25519PublicKey& Key) {
  // The signature line has a fixed size, so it is cut from the end without searching.
  if (Page.size() < SignatureLineSize) Refuse("no signature line");
  std::string_view signatureLine = Page.substr(Page.size() - SignatureLineSize);
  const std::string_view fields = Page.substr(0, Page.size() - SignatureLineSize);
  TEd25519Signature signature;
  // The fields must end in LF so the signature line starts a line of its own.
  if (!fields.empty() && fields.back() != '\n') Refuse("no signature line");
  // If an LF occurs before the last byte, the hex is shorter than 128 digits and BytesFromHex
  // refuses it.
  const std::string_view hex = FieldValue(TakeLine(signatureLine, "signature"), SignatureField);
  if (!BytesFromHex(hex, signature.data(), signature.size())) Refuse("the signature is not 128 hexadecimal digits");
  TMemoryStream message;
  message.WriteBuffer(fields.data(), static_cast<int64_t>(fields.size()));
  message.SetPosition(0);
  // The signature is checked before any field is parsed, so an unsigned page's contents are never
  // read.
  if (!Ed25519Verify(Key, signature, message)) Refuse("the signature does not hold for the release key");
  return ReadReleaseFields(fields);
}
