# SPDX-License-Identifier: GPL-2.0-or-later
# The licence and the changelog where Debian expects them
# (/usr/share/doc/<package>/): the machine-readable copyright file and, for a
# native package, changelog.gz compressed without a timestamp.
set(PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/sorrel-quenby)
set(changelog_gz ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/debian/changelog > ${changelog_gz}
  DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog
  COMMENT "Compressing the changelog")
add_custom_target(package_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright DESTINATION ${PACKAGE_DOC_DIR})
install(FILES ${changelog_gz} DESTINATION ${PACKAGE_DOC_DIR})
