// velanto-sign: the publisher's side of signed releases. Makes the key pair whose public half is
// built into the updater, and signs release archives with the secret half.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/velanto-sign/SecretKeyFile.h"
#include "crypto/Ed25519.h"
#include "platform/FileStream.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  velanto-sign keygen SECRET_FILE      new key pair; prints the public key for\n"
               "                                       -DVELANTO_RELEASE_PUBLIC_KEY=\n"
               "  velanto-sign sign SECRET_FILE ARCHIVE  writes ARCHIVE.sig\n");
  return 2;
}

std::string ReadWhole(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Path + ": " + std::strerror(errno));
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + Path);
  return content.str();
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
  const TEd25519Seed seed = SeedFromPem(ReadWhole(SecretPath));
  TFileStream archive(ArchivePath, fmOpenRead | fmShareDenyWrite);
  const TEd25519Signature signature = Ed25519Sign(seed, archive);
  TFileStream(ArchivePath + ".sig", fmCreate).WriteBuffer(signature.data(), signature.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::strcmp(argv[1], "keygen") == 0) return Keygen(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "sign") == 0) return SignArchive(argv[2], argv[3]);
    return Usage();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "velanto-sign: %s\n", failure.what());
    return 1;
  }
}
