#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# debian-package.sh BUILD VERSION: packs the build as scripts/package does
# (CPack DEB) and checks the package with dpkg-deb and lintian: its file name, contents,
# and the dependencies dpkg-shlibdeps found for the linked libraries.
set -euo pipefail
build=$1; version=$2
. "$(dirname "$0")/install-to.sh"
need cpack dpkg-deb dpkg-shlibdeps

work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
# No compression: the check reads the package once, and compressing a
# debug build's binaries costs more time than the rest of the test.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=none >"$work/cpack.log" \
  || { cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb="$work/sorrel-quenby_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "no $deb; made:"; ls "$work"; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in usr/bin/sorrel usr/bin/sorrel-cli usr/bin/quenby usr/bin/quenby-cli \
         usr/share/sorrel/Ini/Sorrel.ini usr/share/sorrel/Ini/Sprachen/English.ini usr/share/quenby/Readme.txt \
         usr/share/applications/org.example.Sorrel.desktop usr/share/applications/org.example.Quenby.desktop \
         usr/share/metainfo/org.example.Sorrel.metainfo.xml usr/share/mime/packages/sorrel-quenby.xml \
         usr/share/icons/hicolor/scalable/apps/org.example.Quenby.svg \
         usr/share/icons/hicolor/256x256/apps/org.example.Sorrel.png \
         usr/share/man/man1/sorrel-cli.1.gz usr/share/man/man1/quenby-cli.1.gz \
         usr/share/doc/sorrel-quenby/copyright usr/share/doc/sorrel-quenby/changelog.gz; do
  grep -qx "\./$f" <<<"$contents" || { echo "the package lacks /$f"; echo "$contents"; exit 1; }
done
if grep -v '^\./usr/' <<<"$contents" | grep -vqx '\./'; then
  echo "the package installs outside /usr:"; grep -v '^\./usr/' <<<"$contents"; exit 1
fi

[ "$(dpkg-deb -f "$deb" Package)" = sorrel-quenby ] || { echo "package name"; exit 1; }
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "package version"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for library in 'libqt6widgets6' 'libqt6gui6' 'libqt6core6' 'libpng16-16' 'libgif7' 'libunicorn2' 'libc6'; do
  grep -q "$library" <<<"$depends" || { echo "Depends lacks $library: $depends"; exit 1; }
done
echo "Depends: $depends"
# Debian's own package checker: no errors and no warnings (information is
# allowed: the texts' spellings are the programs' own). This package is
# uncompressed on purpose (see above); scripts/package compresses it.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --suppress-tags uses-no-compression-for-data-tarball \
    --tag-display-limit 0 "$deb" 2>"$work/lintian.err" \
    || { cat "$work/lintian.err"; echo "lintian found errors or warnings"; exit 1; }
  echo "lintian: no errors or warnings"
fi
echo "package $(basename "$deb") holds the programs and their files"
