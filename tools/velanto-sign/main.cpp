// velanto-sign: the publisher's side of signed releases. Makes the key pair whose public half is
// built into the updater, publishes releases signed with the secret half, and signs archives.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include <optional>
#include <vector>

#include "crypto/Ed25519.h"
#include "platform/DateText.h"
#include "platform/FileStream.h"
#include "tools/velanto-sign/Publish.h"
#include "tools/velanto-sign/SecretKeyFile.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  velanto-sign keygen SECRET_FILE      new key pair; prints the public key for\n"
               "                                       -DVELANTO_RELEASE_PUBLIC_KEY=\n"
               "  velanto-sign publish SECRET_FILE RELEASE_DIR SITE_DIR [--expires YYYY-MM-DD]\n"
               "                                       packs RELEASE_DIR (velanto.exe at its root) and writes\n"
               "                                       the signed release and version page into SITE_DIR\n"
               "  velanto-sign refresh SECRET_FILE SITE_DIR [--expires YYYY-MM-DD]\n"
               "                                       signs SITE_DIR's version page again with a new expiry\n"
               "                                       (default: 90 days from today)\n"
               "  velanto-sign sign SECRET_FILE ARCHIVE  writes ARCHIVE.sig\n");
  return 2;
}

// Written only by the owner and never over an existing file: a lost secret key cannot be undone.
void WriteNewPrivateFile(const std::string& Path, const std::string& Content) {
  const int fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + Path + ": " + std::strerror(errno));
  const bool written = write(fd, Content.data(), Content.size()) == ssize_t(Content.size());
  if (close(fd) != 0 || !written) throw std::runtime_error("cannot write " + Path + ": " + std::strerror(errno));
}

std::string Hex(const TEd25519PublicKey& Key) {
  std::string text;
  for (uint8_t byte : Key) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    text += digits;
  }
  return text;
}

int Keygen(const std::string& SecretPath) {
  const TEd25519Seed seed = Ed25519NewSeed();
  WriteNewPrivateFile(SecretPath, SecretKeyPem(seed));
  std::printf("%s\n", Hex(Ed25519PublicKey(seed)).c_str());
  return 0;
}

int SignArchive(const std::string& SecretPath, const std::string& ArchivePath) {
  const TEd25519Seed seed = ReadSecretKeyFile(SecretPath);
  TFileStream archive(ArchivePath, fmOpenRead | fmShareDenyWrite);
  const TEd25519Signature signature = Ed25519Sign(seed, archive);
  TFileStream(ArchivePath + ".sig", fmCreate).WriteBuffer(signature.data(), signature.size());
  return 0;
}

// The arguments of publish and refresh: the given number of names, then --expires DATE or nothing.
bool ReadSiteArguments(const std::vector<std::string>& Args, size_t Names, std::optional<TDateTime>& Expires) {
  if (Args.size() == Names) return true;
  if (Args.size() != Names + 2 || Args[Names] != "--expires") return false;
  TDateTime date = 0;
  if (!TryIsoStrToDate(Args[Names + 1], date)) throw std::runtime_error("--expires wants a date YYYY-MM-DD");
  Expires = date;
  return true;
}

int Run(const std::vector<std::string>& Args) {
  std::optional<TDateTime> expires;
  const std::string command = Args.empty() ? "" : Args[0];
  if (command == "keygen" && Args.size() == 2) return Keygen(Args[1]);
  if (command == "sign" && Args.size() == 3) return SignArchive(Args[1], Args[2]);
  if (command == "publish" && ReadSiteArguments(Args, 4, expires)) {
    Publish(Args[1], Args[2], Args[3], expires);
    return 0;
  }
  if (command == "refresh" && ReadSiteArguments(Args, 3, expires)) {
    Refresh(Args[1], Args[2], expires);
    return 0;
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "velanto-sign: %s\n", failure.what());
    return 1;
  }
}
