# The release key the updater trusts, checked and announced at configure time, so that an
# unsigned updater is never shipped unnoticed. Also runs alone:
#   cmake -DVELANTO_RELEASE_PUBLIC_KEY=<key> -P cmake/ReleaseKey.cmake
set(VELANTO_RELEASE_PUBLIC_KEY "" CACHE STRING
    "Raw Ed25519 public key (64 hex digits) whose signature a release must carry; empty: not checked")
string(LENGTH "${VELANTO_RELEASE_PUBLIC_KEY}" key_length)
if(NOT key_length EQUAL 0 AND (NOT key_length EQUAL 64 OR NOT VELANTO_RELEASE_PUBLIC_KEY MATCHES "^[0-9A-Fa-f]+$"))
  message(FATAL_ERROR "VELANTO_RELEASE_PUBLIC_KEY must be empty or 64 hexadecimal digits (a raw Ed25519 "
                      "public key, as `velanto-sign keygen` prints it), not \"${VELANTO_RELEASE_PUBLIC_KEY}\"")
endif()
if(key_length EQUAL 0)
  message(STATUS "velanto: an UNSIGNED updater: it installs any release its server offers "
                 "(-DVELANTO_RELEASE_PUBLIC_KEY=<the key `velanto-sign pubkey` prints> makes a signed one)")
else()
  # The fingerprint `velanto-sign pubkey` prints: the first 16 digits of the SHA-256 of the key's
  # lower-case hex text, in groups of four.
  string(TOLOWER "${VELANTO_RELEASE_PUBLIC_KEY}" key_text)
  string(SHA256 key_hash "${key_text}")
  string(REGEX REPLACE "^(....)(....)(....)(....).*" "\\1 \\2 \\3 \\4" fingerprint "${key_hash}")
  message(STATUS "velanto: a signed updater: it installs only releases signed by the key with "
                 "fingerprint ${fingerprint}")
endif()
