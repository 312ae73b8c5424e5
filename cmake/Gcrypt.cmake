# Gcrypt::Gcrypt: libgcrypt with libgpg-error beneath it. The Windows builds link both statically
# so that maj.exe stays a single file.
if(WIN32)
  set(gcrypt_names libgcrypt.a)
  set(gpg_error_names libgpg-error.a)
else()
  set(gcrypt_names gcrypt)
  set(gpg_error_names gpg-error)
endif()
find_path(GCRYPT_INCLUDE_DIR gcrypt.h)
find_library(GCRYPT_LIBRARY NAMES ${gcrypt_names})
find_library(GPG_ERROR_LIBRARY NAMES ${gpg_error_names})
if(NOT GCRYPT_INCLUDE_DIR OR NOT GCRYPT_LIBRARY OR NOT GPG_ERROR_LIBRARY)
  message(FATAL_ERROR "libgcrypt not found for this build (Debian: libgcrypt20-dev natively, "
                      "libgcrypt-mingw-w64-dev and libgpg-error-mingw-w64-dev for Windows)")
endif()

add_library(Gcrypt::GpgError UNKNOWN IMPORTED)
set_target_properties(Gcrypt::GpgError PROPERTIES IMPORTED_LOCATION ${GPG_ERROR_LIBRARY})
if(WIN32)
  set_property(TARGET Gcrypt::GpgError PROPERTY INTERFACE_LINK_LIBRARIES ws2_32)
endif()

add_library(Gcrypt::Gcrypt UNKNOWN IMPORTED)
set_target_properties(Gcrypt::Gcrypt PROPERTIES
  IMPORTED_LOCATION ${GCRYPT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${GCRYPT_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES Gcrypt::GpgError)
