// The signed version page: the release date every updater reads first, then what a signed
// updater needs to trust the release, signed by the publisher as a whole.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "crypto/Ed25519.h"
#include "crypto/Sha256.h"
#include "platform/DateTime.h"
#include "platform/Exception.h"

// A page that is not one, or whose signature does not hold; the message says why.
class EReleasePage : public Exception {
public:
  using Exception::Exception;
};

struct TReleasePage {
  TDateTime ReleaseDate = 0;  // whole days, as every other date of the page
  int64_t ArchiveLength = 0;
  TSha256Digest ArchiveSha256{};
  TDateTime Expires = 0;  // the last day on which the page may be trusted
};

// The lines that the signature covers, each ended by LF:
//   2026-12-13
//   archive-length: 123456
//   archive-sha256: <64 lower-case hexadecimal digits>
//   expires: 2027-03-13
std::string ReleasePageFields(const TReleasePage& Page);
// The fields followed by their signature line "signature: <128 hexadecimal digits>" LF, which
// ends the page.
std::string SignedReleasePage(const TReleasePage& Page, const TEd25519Seed& Seed);

// Reads the fields exactly as ReleasePageFields writes them; raises EReleasePage otherwise.
TReleasePage ReadReleaseFields(std::string_view Fields);
// Checks the signature line that must end Page against Key before reading anything else of it;
// raises EReleasePage when the page is malformed or the signature does not hold.
TReleasePage ReadSignedReleasePage(std::string_view Page, const TEd25519PublicKey& Key);

// Raw bytes from lower-case or upper-case hexadecimal; false for any other text or length.
bool BytesFromHex(std::string_view Hex, uint8_t* Bytes, size_t Count);
std::string HexOf(const uint8_t* Bytes, size_t Count);
