// The signed build's checks: the page against the built-in key, the archive against the page.
#include "app/ReleaseSignature.h"

#include <limits>

#include "platform/FileStream.h"

// A signed build starts at rpUnreachable, so ReleaseIsTrusted refuses every archive until a page
// has actually been checked; an unsigned build starts and stays at rpNotSigned.
TReleasePageCheck UncheckedReleasePage(const TUpdateSettings& Settings) {
  return {Settings.ReleasePublicKey.empty() ? rpNotSigned : rpUnreachable, {}};
}

TReleasePageCheck CheckReleasePage(const TUpdateSettings& Settings, std::string_view Page, TDateTime Today) {
  if (Settings.ReleasePublicKey.empty()) return {rpNotSigned, {}};
  TEd25519PublicKey key;
  // A built-in key that does not decode to exactly key.size() bytes of hexadecimal makes every
  // page rpUnverified, never trusted.
  if (!BytesFromHex(Settings.ReleasePublicKey, key.data(), key.size())) return {rpUnverified, {}};
  try {
    const TReleasePage page = ReadSignedReleasePage(Page, key);
    // Expiry is strict: a page whose Expires equals Today still counts as rpVerified. Any
    // EReleasePage from reading the page or checking its signature becomes rpUnverified.
    return {page.Expires < Today ? rpExpired : rpVerified, page};
  } catch (const EReleasePage&) {
    return {rpUnverified, {}};
  }
}

int64_t ArchiveSizeLimit(const TReleasePageCheck& Check) {
  return Check.Verdict == rpVerified ? Check.Page.ArchiveLength : std::numeric_limits<int64_t>::max();
}

bool ReleaseIsTrusted(const TUpdateSettings& Settings, const TReleasePageCheck& Check) {
  if (Settings.ReleasePublicKey.empty()) return true;
  if (Check.Verdict != rpVerified) return false;
  try {
    TFileStream archive(Settings.ArchivePath, fmOpenRead | fmShareDenyWrite);
    return archive.Size() == Check.Page.ArchiveLength && Sha256Of(archive) == Check.Page.ArchiveSha256;
  } catch (const std::exception&) {
    return false;
  }
}
