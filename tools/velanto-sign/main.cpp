// velanto-sign: the publisher's side of signed releases. Makes the key pair whose public half is
// built into the updater, publishes releases signed with the secret half, and signs archives.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "crypto/Ed25519.h"
#include "platform/DateText.h"
#include "platform/FileStream.h"
#include "tools/velanto-sign/KeyFingerprint.h"
#include "tools/velanto-sign/Publish.h"
#include "tools/velanto-sign/SecretKeyFile.h"

namespace {

constexpr const char* UsageText =
    "usage:\n"
    "  velanto-sign keygen SECRET_FILE      new key pair; prints the public key for\n"
    "                                       -DVELANTO_RELEASE_PUBLIC_KEY=\n"
    "  velanto-sign pubkey SECRET_FILE      prints the public key again, its fingerprint on\n"
    "                                       standard error\n"
    "  velanto-sign publish SECRET_FILE RELEASE_DIR SITE_DIR [--expires YYYY-MM-DD] [--force]\n"
    "                                       packs RELEASE_DIR (velanto.exe at its root) and writes\n"
    "                                       the signed release and version page into SITE_DIR;\n"
    "                                       refuses a release not dated after the page already\n"
    "                                       there (updaters take one release a day at most), unless\n"
    "                                       --force\n"
    "  velanto-sign refresh SECRET_FILE SITE_DIR [--expires YYYY-MM-DD]\n"
    "                                       signs SITE_DIR's version page again with a new expiry\n"
    "                                       (default: 90 days from today)\n"
    "  velanto-sign sign SECRET_FILE ARCHIVE  writes ARCHIVE.sig\n"
    "  velanto-sign --help | --version\n";

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// A command line that is wrong.
class EUsage : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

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

// The key on standard output alone, for $(velanto-sign pubkey KEY); the fingerprint that the
// configure step prints on standard error.
int PrintPublicKey(const TEd25519Seed& Seed) {
  const std::string key = Hex(Ed25519PublicKey(Seed));
  std::printf("%s\n", key.c_str());
  std::fprintf(stderr, "fingerprint %s\n", KeyFingerprint(key).c_str());
  return 0;
}

int Keygen(const std::string& SecretPath) {
  const TEd25519Seed seed = Ed25519NewSeed();
  WriteNewPrivateFile(SecretPath, SecretKeyPem(seed));
  return PrintPublicKey(seed);
}

int SignArchive(const std::string& SecretPath, const std::string& ArchivePath) {
  const TEd25519Seed seed = ReadSecretKeyFile(SecretPath);
  TFileStream archive(ArchivePath, fmOpenRead | fmShareDenyWrite);
  const TEd25519Signature signature = Ed25519Sign(seed, archive);
  TFileStream(ArchivePath + ".sig", fmCreate).WriteBuffer(signature.data(), signature.size());
  return 0;
}

// A command's arguments: its names, then --expires DATE and, where allowed, --force, in any order.
struct TArguments {
  std::vector<std::string> Names;
  std::optional<TDateTime> Expires;
  bool Force = false;
};

TArguments ReadArguments(const std::vector<std::string>& Args, size_t Names, bool SiteOptions) {
  TArguments read;
  for (size_t i = 1; i < Args.size(); ++i) {
    if (SiteOptions && Args[i] == "--expires") {
      TDateTime date = 0;
      if (i + 1 == Args.size() || !TryIsoStrToDate(Args[++i], date))
        throw std::runtime_error("--expires wants a date YYYY-MM-DD");
      read.Expires = date;
    } else if (SiteOptions && Args[0] == "publish" && Args[i] == "--force")
      read.Force = true;
    else if (Args[i].size() > 1 && Args[i][0] == '-')
      throw EUsage("unknown option " + Args[i]);
    else
      read.Names.push_back(Args[i]);
  }
  if (read.Names.size() != Names) throw EUsage(Args[0] + ": " + std::to_string(Names) + " arguments expected");
  return read;
}

int Run(const std::vector<std::string>& Args) {
  const std::string command = Args.empty() ? "" : Args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(UsageText, stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("velanto-sign %s\n", VELANTO_TOOLS_VERSION);
    return 0;
  }
  if (command == "keygen") return Keygen(ReadArguments(Args, 1, false).Names[0]);
  if (command == "pubkey") return PrintPublicKey(ReadSecretKeyFile(ReadArguments(Args, 1, false).Names[0]));
  if (command == "sign") {
    const TArguments args = ReadArguments(Args, 2, false);
    return SignArchive(args.Names[0], args.Names[1]);
  }
  if (command == "publish") {
    const TArguments args = ReadArguments(Args, 3, true);
    Publish(args.Names[0], args.Names[1], args.Names[2], args.Expires, args.Force);
    return 0;
  }
  if (command == "refresh") {
    const TArguments args = ReadArguments(Args, 2, true);
    Refresh(args.Names[0], args.Names[1], args.Expires);
    return 0;
  }
  throw EUsage(command.empty() ? "no command" : "unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const EUsage& wrong) {
    std::fprintf(stderr, "velanto-sign: %s\n%s", wrong.what(), UsageText);
    return ExitUsage;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "velanto-sign: %s\n", failure.what());
    return ExitFailure;
  }
}
