// The signed build's checks: the version page against the built-in key and its expiry, the
// archive against the page, and what the window makes of each verdict.
#include <gtest/gtest.h>

#include "app/ReleaseSignature.h"
#include "app/Unit1.h"
#include "support/Hex.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

namespace {

// The seed whose public key SignedSettings builds in, so pages it signs are the publisher's; the
// hex is used only as key material.
const TEd25519Seed PublisherSeed =
    test::FromHexArray<32>("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");
// A second seed standing for anyone but the publisher: its signatures, checked against the
// publisher's key, give rpUnverified.
const TEd25519Seed OtherSeed =
    test::FromHexArray<32>("c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7");
// The bytes the pages vouch for by length and SHA-256; longer than 21 bytes, so the flip of byte
// 20 below lands inside it.
const std::string Archive = "PK\x03\x04 a release archive, long enough to matter";

// TryEncodeDate failing only records a non-fatal test failure; the returned value is then whatever
// it left in value, which starts at 0.
TDateTime Day(int Year, int Month, int Day) {
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeDate(Year, Month, Day, value));
  return value;
}

// A fixed now for CheckReleasePage, so expiry verdicts do not follow the clock; the window tests
// below go through the form and use Date() instead.
const TDateTime Today = Day(2026, 12, 13);

// The release date is one day before Today and the default expiry is months after it; length and
// digest are taken over all of Bytes, from a stream rewound to its start.
TReleasePage PageFor(const std::string& Bytes, TDateTime Expires = Day(2027, 3, 13)) {
  TMemoryStream stream;
  stream.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
  stream.SetPosition(0);
  return {Day(2026, 12, 12), int64_t(Bytes.size()), Sha256Of(stream), Expires};
}

// Differs from the defaults only by the hex public key of PublisherSeed; an empty key is what a
// keyless build has (see the test after the next one).
TUpdateSettings SignedSettings() {
  TUpdateSettings settings;
  settings.ReleasePublicKey = test::ToHex(Ed25519PublicKey(PublisherSeed));
  return settings;
}

// Expiry is inclusive: a page expiring on Today verifies, one expiring the day before is
// rpExpired; replacing the first ten characters keeps the signature but breaks it.
TEST(ReleasePageCheck, VerdictOfEachPage) {
  const std::string good = SignedReleasePage(PageFor(Archive), PublisherSeed);
  const struct {
    const char* Case;
    std::string Page;
    TReleasePageVerdict Verdict;
  } cases[] = {
      {"the publisher's page", good, rpVerified},
      {"expiring today", SignedReleasePage(PageFor(Archive, Today), PublisherSeed), rpVerified},
      {"expired yesterday", SignedReleasePage(PageFor(Archive, Today - 1), PublisherSeed), rpExpired},
      {"another key's page", SignedReleasePage(PageFor(Archive), OtherSeed), rpUnverified},
      {"date line changed", "2026-12-14" + good.substr(10), rpUnverified},
      {"unsigned fields", ReleasePageFields(PageFor(Archive)), rpUnverified},
      {"no answer", "0", rpUnverified},
      {"empty", "", rpUnverified},
      {"a short date", "13/12/2026\r\n<html></html>", rpUnverified},
  };
  for (const auto& c : cases) {
    const TReleasePageCheck check = CheckReleasePage(SignedSettings(), c.Page, Today);
    EXPECT_EQ(check.Verdict, c.Verdict) << c.Case;
    // Only pages whose signature held expose parsed fields, so an expired page still carries its
    // release date.
    if (c.Verdict != rpUnverified) {
      EXPECT_EQ(check.Page.ReleaseDate, Day(2026, 12, 12)) << c.Case;
    }
  }
}

// With no key even a bare date is rpNotSigned and the download limit is the largest int64_t; a
// signed build with no page yet is rpUnreachable instead.
TEST(ReleasePageCheck, WithoutAKeyPagesAreNotSignedAndTheDownloadUnbounded) {
  const TReleasePageCheck check = CheckReleasePage(TUpdateSettings{}, "13/12/2026", Today);
  EXPECT_EQ(check.Verdict, rpNotSigned);
  EXPECT_EQ(UncheckedReleasePage(TUpdateSettings{}).Verdict, rpNotSigned);
  EXPECT_EQ(ArchiveSizeLimit(check), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(UncheckedReleasePage(SignedSettings()).Verdict, rpUnreachable);
}

// A key too short, or of full length with a non-hex last character, verifies nothing rather than
// being taken for no key.
TEST(ReleasePageCheck, MalformedBuiltInKeyVerifiesNothing) {
  const std::string good = SignedReleasePage(PageFor(Archive), PublisherSeed);
  for (const std::string& key : {std::string("00"), SignedSettings().ReleasePublicKey.substr(1) + "g"}) {
    TUpdateSettings settings;
    settings.ReleasePublicKey = key;
    EXPECT_EQ(CheckReleasePage(settings, good, Today).Verdict, rpUnverified) << key;
  }
}

class ReleaseArchiveTest : public ::testing::Test {
protected:
  // Writes OnDisk as the downloaded archive and asks whether it matches a page describing Archive
  // under the given verdict.
  bool Trusted(const std::string& OnDisk, TReleasePageVerdict Verdict = rpVerified) {
    TUpdateSettings settings = SignedSettings();
    settings.ArchivePath = Temp.Write("velanto-as.zip", OnDisk);
    return ReleaseIsTrusted(settings, {Verdict, PageFor(Archive)});
  }
  test::TempDir Temp;
};

TEST_F(ReleaseArchiveTest, OnlyTheVerifiedLengthAndDigestAreTrusted) {
  std::string flipped = Archive;
  // Length stays the same, so only the digest can tell this copy apart.
  flipped[20] ^= 0x01;
  EXPECT_TRUE(Trusted(Archive));
  EXPECT_FALSE(Trusted(flipped)) << "one byte flipped";
  EXPECT_FALSE(Trusted(Archive.substr(1))) << "a byte less";
  EXPECT_FALSE(Trusted(Archive + "x")) << "a byte more";
  EXPECT_FALSE(Trusted(Archive, rpExpired)) << "expired page";
  EXPECT_FALSE(Trusted(Archive, rpUnreachable)) << "no page";
  TUpdateSettings settings = SignedSettings();
  settings.ArchivePath = Temp.Path("gone.zip");
  EXPECT_FALSE(ReleaseIsTrusted(settings, {rpVerified, PageFor(Archive)})) << "archive gone";
  // A verified page caps the download at exactly the length it states.
  EXPECT_EQ(ArchiveSizeLimit({rpVerified, PageFor(Archive)}), int64_t(Archive.size()));
}

// Under rpNotSigned even an archive file that does not exist is trusted.
TEST_F(ReleaseArchiveTest, WithoutAKeyEveryReleaseIsTrusted) {
  TUpdateSettings settings;
  settings.ArchivePath = Temp.Path("missing.zip");
  EXPECT_TRUE(ReleaseIsTrusted(settings, {rpNotSigned, {}}));
}

// The window of a signed build: the date comes only from a verified page, and each refusal
// has its own text.
class SignedVersionCheck : public ::testing::Test {
protected:
  // The key is set after construction, so only the checks that Button5Click runs below are signed
  // ones.
  SignedVersionCheck() : Form(nullptr, Folder.Path("maj")) {
    Form.Settings.ReleasePublicKey = SignedSettings().ReleasePublicKey;
  }
  // The page is served from the test server's /hex/ path; the caption and the disabled button are
  // preset so the test sees whether Button5Click changed them.
  void CheckPage(const std::string& Page) {
    Form.Settings.VersionPageUrl = test::THttpTestServer::Url("/hex/" + test::ToHex(Page));
    Form.Label1->SetCaption("avant");
    Form.BitBtn1->SetEnabled(false);
    Form.Button5Click(&Form);
  }
  test::TempDir Folder;
  TForm1 Form;
};

TEST_F(SignedVersionCheck, OnlyAVerifiedPageSetsTheDate) {
  REQUIRE_HTTP_TEST_SERVER();
  TReleasePage page = PageFor(Archive, Date() + 1);
  CheckPage(SignedReleasePage(page, PublisherSeed));
  EXPECT_EQ(Form.RemoteReleaseDate, page.ReleaseDate);
  EXPECT_TRUE(Form.ReleasePageAccepted());
  EXPECT_EQ(Form.Label1->Caption(), "avant");

  // Each refusal leaves the date at 0 and enables BitBtn1; an unverifiable page and no answer
  // share one text, and an expired page has its own.
  const struct {
    const char* Case;
    std::string Page;
    std::string Text;
  } refusals[] = {
      {"another key", SignedReleasePage(page, OtherSeed),
       "La mise à jour de velanto n'a pas pu être vérifiée.\rRien n'a été installé."},
      {"no answer", "0", "La mise à jour de velanto n'a pas pu être vérifiée.\rRien n'a été installé."},
      {"expired", SignedReleasePage(PageFor(Archive, Date() - 1), PublisherSeed),
       "Les informations de mise à jour de velanto ont expiré.\rRien n'a été installé."},
  };
  for (const auto& c : refusals) {
    // Reset each time, so a date left by the earlier accepted page cannot pass for one this case
    // set.
    Form.RemoteReleaseDate = 0;
    CheckPage(c.Page);
    EXPECT_EQ(Form.RemoteReleaseDate, 0) << c.Case;
    EXPECT_FALSE(Form.ReleasePageAccepted()) << c.Case;
    EXPECT_EQ(Form.Label1->Caption(), c.Text) << c.Case;
    EXPECT_TRUE(Form.BitBtn1->Enabled()) << c.Case;
  }
}

// A page that cannot be fetched leaves an earlier verified date unusable.
TEST_F(SignedVersionCheck, UnreachablePageStartsNothing) {
  REQUIRE_HTTP_TEST_SERVER();
  CheckPage(SignedReleasePage(PageFor(Archive, Date() + 1), PublisherSeed));
  ASSERT_TRUE(Form.ReleasePageAccepted());
  // A 404 after an accepted page withdraws the acceptance and shows the no-new-version text.
  Form.Settings.VersionPageUrl = test::THttpTestServer::Url("/status/404");
  Form.Button5Click(&Form);
  EXPECT_FALSE(Form.ReleasePageAccepted());
  EXPECT_EQ(Form.Label1->Caption(), "Aucune nouvelle version de velanto\rn'est disponible sur internet.");
}

}  // namespace
