# The Debian package of the command-line tools (`cpack -G DEB` in a build folder): xanarc and
# velanto-sign with their manual pages and bash completion, the licence as Debian's copyright
# file, a changelog, and the shared libraries they need declared as dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velanto-tools)
# xanarc --version's number.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZIP lister, tester and extractor, and release signer")
# CPack puts the summary first and indents these lines; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "xanarc lists, tests and extracts ZIP archives (stored, deflated, BZip2, LZMA,
XZ and Zstandard items, traditional and WinZip AES encryption, ZIP64, spanned
and damaged archives) with the ZIP component of the velanto updater, on
several threads, with unzip's options where they mean the same.

velanto-sign makes the Ed25519 key pair of signed velanto releases, packs
and signs a release, and writes the signed version page its updater reads.")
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

# Debian keeps manual pages and changelogs compressed, without a name or time in the header,
# so that the same sources make the same package.
set(package_docs)
foreach(source IN ITEMS tools/man/xanarc.1 tools/man/velanto-sign.1 tools/debian/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/package/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${source} > ${compressed}
                     DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND package_docs ${compressed})
endforeach()
add_custom_target(package_docs ALL DEPENDS ${package_docs})
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
install(FILES ${PROJECT_BINARY_DIR}/package/xanarc.1.gz ${PROJECT_BINARY_DIR}/package/velanto-sign.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz tools/debian/copyright DESTINATION ${doc_dir}
        COMPONENT tools)
install(FILES tools/completion/xanarc tools/completion/velanto-sign
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions COMPONENT tools)
include(CPack)
