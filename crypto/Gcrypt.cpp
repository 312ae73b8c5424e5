// libgcrypt's start-up: version check, no secure memory (no secrets outlive a call), ready.
#include "crypto/Gcrypt.h"

#include <gcrypt.h>

#include <mutex>

void InitialiseGcrypt() {
  static std::once_flag once;
  std::call_once(once, [] {
    gcry_check_version(nullptr);
    if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) return;
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  });
}
