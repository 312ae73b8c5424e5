// A short name of a public key that a person can compare at a glance.
#pragma once
#include <string>

// The first 16 digits of the SHA-256 of the key's lower-case hex text, in groups of four; the
// configure step prints the same for the key built into the updater.
std::string KeyFingerprint(const std::string& KeyHex);
