// The publisher's secret key file: an Ed25519 seed in OpenSSL's PEM form.
#pragma once
#include <string>

#include "crypto/Ed25519.h"

// The seed is kept as OpenSSL keeps one (PKCS#8 in PEM), so that the same file also works with
// `openssl pkeyutl`.
std::string SecretKeyPem(const TEd25519Seed& Seed);
// Raises std::runtime_error when Text is not an Ed25519 secret key in that form.
TEd25519Seed SeedFromPem(const std::string& Text);
// Reads and parses the key file at Path, warning on stderr when others than its owner may read it.
TEd25519Seed ReadSecretKeyFile(const std::string& Path);
