# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package of both programs (scripts/package builds it):
# sorrel-quenby_<version>_<arch>.deb. Its dependencies come from the shared
# libraries the programs link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorrel-quenby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Sorrel and Quenby developers")
set(CPACK_PACKAGE_CONTACT "The Sorrel and Quenby developers <maintainers@sorrel.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tileset animation editor and door animation manager for Pokémon GBA ROMs")
# Debian shows the description as it stands: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Sorrel edits the animated map tiles (water, flowers, waterfalls) of
Pokémon Ruby, Sapphire, Emerald, FireRed and LeafGreen ROM images and
installs a table-driven animation routine. Quenby manages the door
animation table of the same five games: Ruby, Sapphire, Emerald,
FireRed and LeafGreen. Both write their changes into the ROM file
itself; the command-line programs sorrel-cli and quenby-cli offer the
same operations for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://sorrel.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Menus, icons and the MIME database are refreshed by the desktop's own dpkg
# triggers on the folders the package installs into.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info, hicolor-icon-theme")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
include(CPack)
