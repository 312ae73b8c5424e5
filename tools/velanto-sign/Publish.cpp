// velanto-sign publish and refresh: the archive, its signature and the signed version page.
#include "tools/velanto-sign/Publish.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/Settings.h"
#include "crypto/ReleasePage.h"
#include "platform/DateText.h"
#include "platform/FileStream.h"
#include "tools/velanto-sign/ReleaseZip.h"
#include "tools/velanto-sign/SecretKeyFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int DefaultValidDays = 90;

struct TSitePaths {
  fs::path Page, Archive, ArchiveSignature;
  explicit TSitePaths(const fs::path& Site)
      : Page(Site / fs::path(VersionPagePath).relative_path()),
        Archive(Site / fs::path(ArchiveFolderPath).relative_path() / ReleaseArchiveName),
        ArchiveSignature(Archive.string() + ".sig") {}
};

std::string ReadWhole(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The file that will replace Path, written beside it; nothing is left where it cannot be written.
fs::path WriteBeside(const fs::path& Path, const std::string& Content) {
  const fs::path temporary = Path.string() + ".new";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + temporary.string());
  out.write(Content.data(), std::streamsize(Content.size()));
  if (out.flush()) return temporary;
  out.close();
  std::error_code ignored;
  fs::remove(temporary, ignored);
  throw std::runtime_error("cannot write " + temporary.string());
}

// Written beside, then renamed over: a server reading the file sees the old one or the new one.
void WriteReplacing(const fs::path& Path, const std::string& Content) {
  fs::create_directories(Path.parent_path());
  fs::rename(WriteBeside(Path, Content), Path);
}

TDateTime ExpiryOrDefault(std::optional<TDateTime> Expires) {
  const TDateTime expires = Expires.value_or(Date() + DefaultValidDays);
  if (expires < Date())
    std::fprintf(stderr, "velanto-sign: warning: the page expired on %s; updaters will refuse it\n",
                 DateToIsoStr(expires).c_str());
  return expires;
}

TReleasePage ArchiveFacts(const fs::path& Archive) {
  TFileStream stream(Archive.string(), fmOpenRead | fmShareDenyWrite);
  TReleasePage page;
  page.ArchiveLength = stream.Size();
  page.ArchiveSha256 = Sha256Of(stream);
  return page;
}

void PrintPage(const TSitePaths& Site, const TReleasePage& Page) {
  std::printf("%s: release %s, archive of %lld bytes, expires %s\n", Site.Page.string().c_str(),
              DateToIsoStr(Page.ReleaseDate).c_str(), static_cast<long long>(Page.ArchiveLength),
              DateToIsoStr(Page.Expires).c_str());
}

// The next release would carry the site, archive and page included, into every installation.
void RefuseSiteInsideRelease(const fs::path& ReleaseFolder, const fs::path& SiteFolder) {
  const fs::path release = fs::weakly_canonical(ReleaseFolder), site = fs::weakly_canonical(SiteFolder);
  if (std::mismatch(release.begin(), release.end(), site.begin(), site.end()).first == release.end())
    throw std::runtime_error("the site folder " + SiteFolder.string() + " is inside the release folder " +
                             ReleaseFolder.string() + ": choose one outside it");
}

// The folders a refused release must not leave behind: those it made, removed in reverse.
class TFoldersMade {
public:
  ~TFoldersMade() {
    std::error_code ignored;
    for (auto folder = Made.rbegin(); folder != Made.rend(); ++folder) fs::remove(*folder, ignored);
  }
  void Make(const fs::path& Folder) {
    if (Folder.empty() || fs::is_directory(Folder)) return;
    Make(Folder.parent_path());
    fs::create_directory(Folder);
    Made.push_back(Folder);
  }
  void Keep() { Made.clear(); }

private:
  std::vector<fs::path> Made;
};

// Updaters compare whole days and take only a later one: a release dated on or before the page
// already served would never be offered to anyone who has that one.
void RefuseReleaseNotAfterSite(const TSitePaths& Site, TDateTime ReleaseDate, bool Force) {
  std::error_code error;
  if (!fs::is_regular_file(Site.Page, error)) return;
  const std::string served = ReadWhole(Site.Page);
  TDateTime servedDate = 0;
  if (!TryIsoStrToDate(served.substr(0, served.find('\n')), servedDate) || ReleaseDate > servedDate) return;
  const std::string dates = "the release is dated " + DateToIsoStr(ReleaseDate) + " (the date of " +
                            ReleaseTargetExeName + ") and the page in the site is dated " + DateToIsoStr(servedDate);
  if (Force) {
    std::fprintf(stderr,
                 "velanto-sign: warning: %s; published as --force asked: updaters that have the %s release "
                 "are not offered this one\n",
                 dates.c_str(), DateToIsoStr(servedDate).c_str());
    return;
  }
  throw std::runtime_error(dates +
                           ": updaters install only a release dated after the one they have, by whole days, so one "
                           "release a day at most reaches them and nobody would be offered this one; touch " +
                           ReleaseTargetExeName +
                           " to a later day, or publish with --force to go back to it on purpose");
}

}  // namespace

void Publish(const std::string& SecretPath, const std::string& ReleaseFolder, const std::string& SiteFolder,
             std::optional<TDateTime> Expires, bool Force) {
  const TEd25519Seed seed = ReadSecretKeyFile(SecretPath);
  RefuseSiteInsideRelease(ReleaseFolder, SiteFolder);
  const TSitePaths site(SiteFolder);
  TFoldersMade folders;
  folders.Make(site.Archive.parent_path());
  folders.Make(site.Page.parent_path());
  // Every file is written beside the one it replaces before any is renamed over it: the site
  // never holds an archive that its page does not name.
  const fs::path newArchive = site.Archive.string() + ".new";
  std::vector<fs::path> written = {newArchive};
  TReleasePage page;
  TReleaseZipSummary zip;
  try {
    zip = WriteReleaseZip(ReleaseFolder, ReleaseTargetExeName, newArchive.string());
    page = ArchiveFacts(newArchive);
    // The date velanto.exe will carry once extracted: a later page date would install the
    // release again at every click.
    page.ReleaseDate = DosDateTimeToDateTime(int32_t(zip.TargetDosDate) << 16);
    RefuseReleaseNotAfterSite(site, page.ReleaseDate, Force);
    page.Expires = ExpiryOrDefault(Expires);
    TFileStream archive(newArchive.string(), fmOpenRead | fmShareDenyWrite);
    const TEd25519Signature signature = Ed25519Sign(seed, archive);
    written.push_back(WriteBeside(site.ArchiveSignature, std::string(signature.begin(), signature.end())));
    written.push_back(WriteBeside(site.Page, SignedReleasePage(page, seed)));
  } catch (...) {
    std::error_code ignored;
    for (const fs::path& file : written) fs::remove(file, ignored);
    throw;
  }
  folders.Keep();
  fs::rename(written[1], site.ArchiveSignature);
  fs::rename(newArchive, site.Archive);
  fs::rename(written[2], site.Page);
  std::printf("%s: %d items\n%s\n", site.Archive.string().c_str(), zip.Items, site.ArchiveSignature.string().c_str());
  PrintPage(site, page);
}

void Refresh(const std::string& SecretPath, const std::string& SiteFolder, std::optional<TDateTime> Expires) {
  const TEd25519Seed seed = ReadSecretKeyFile(SecretPath);
  const TSitePaths site(SiteFolder);
  TReleasePage page = ReadSignedReleasePage(ReadWhole(site.Page), Ed25519PublicKey(seed));
  const TReleasePage archive = ArchiveFacts(site.Archive);
  if (archive.ArchiveLength != page.ArchiveLength || archive.ArchiveSha256 != page.ArchiveSha256)
    throw std::runtime_error(site.Archive.string() + " is not the archive the page names; publish the release again");
  page.Expires = ExpiryOrDefault(Expires);
  WriteReplacing(site.Page, SignedReleasePage(page, seed));
  PrintPage(site, page);
}
