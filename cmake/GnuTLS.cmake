# GnuTLS::GnuTLS: the TLS library of the Linux builds (Debian: libgnutls28-dev). Windows builds
# use the system's Schannel instead.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GNUTLS IMPORTED_TARGET gnutls>=3.6)
if(NOT GNUTLS_FOUND)
  message(FATAL_ERROR "GnuTLS not found (Debian: libgnutls28-dev)")
endif()
add_library(GnuTLS::GnuTLS ALIAS PkgConfig::GNUTLS)
