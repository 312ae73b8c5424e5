# The Debian package of the command-line tools (`cpack -G DEB` in a build folder): xanarc and
# velanto-sign, with the shared libraries they need declared as dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velanto-tools)
# xanarc --version's number.
set(CPACK_PACKAGE_VERSION 2.65)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "xanarc, a ZIP lister, tester and extractor, and velanto-sign, which signs releases")
set(CPACK_PACKAGE_CONTACT "Velanto <maj@velanto.fr>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL tools)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# dpkg-shlibdeps reads the libraries off the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
