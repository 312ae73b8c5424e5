// Whether the version page and the release it names may be trusted, by the publisher's key.
#pragma once
#include <cstdint>
#include <string_view>

#include "app/Settings.h"
#include "crypto/ReleasePage.h"

// What the last version check made of the page. A build without a key reads pages unsigned.
// rpConnectionRefused, in every build: no page, for a reason the check has shown (the server's
// TLS certificate did not verify, or the proxy wants credentials).
enum TReleasePageVerdict { rpNotSigned, rpUnreachable, rpVerified, rpUnverified, rpExpired, rpConnectionRefused };

struct TReleasePageCheck {
  TReleasePageVerdict Verdict = rpNotSigned;
  TReleasePage Page;  // rpVerified only
};

// Before a page is fetched: a signed build trusts nothing yet.
TReleasePageCheck UncheckedReleasePage(const TUpdateSettings& Settings);
// The page's signature against the built-in key, then its expiry against Today.
TReleasePageCheck CheckReleasePage(const TUpdateSettings& Settings, std::string_view Page, TDateTime Today);

// The most bytes the archive's download may bring: the verified length, or no limit unsigned.
int64_t ArchiveSizeLimit(const TReleasePageCheck& Check);

// Always true without a built-in key. With one, true only when the archive at ArchivePath has
// exactly the length and SHA-256 of the verified page.
bool ReleaseIsTrusted(const TUpdateSettings& Settings, const TReleasePageCheck& Check);
