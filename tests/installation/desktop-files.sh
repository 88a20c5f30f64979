#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# desktop-files.sh BUILD: the installed menu entries, metainfo, icons and MIME
# type are valid and fit together: each entry starts an installed program
# with the ROM as argument, has its icon in both sizes, opens GBA ROM images,
# and the MIME type maps *.gba to application/x-gba-rom.
set -euo pipefail
build=$1
. "$(dirname "$0")/install-to.sh"
need desktop-file-validate appstreamcli update-mime-database

work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
install_to "$build" "$prefix"
share="$prefix/share"

entries=("$share"/applications/*.desktop)
[ ${#entries[@]} -eq 2 ] || { echo "expected 2 menu entries, found: ${entries[*]}"; exit 1; }
desktop-file-validate "${entries[@]}"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml

value() { sed -n "s/^$2=//p" "$1"; }
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for entry in "${entries[@]}"; do
  id=$(basename "$entry" .desktop)
  exec_line=$(value "$entry" Exec)
  program=${exec_line%% *}
  [ "$exec_line" = "$program %f" ] || { echo "$id: Exec=$exec_line does not pass the ROM (%f)"; exit 1; }
  [ -x "$prefix/bin/$program" ] || { echo "$id: $program is not installed in bin"; exit 1; }
  [ "$(value "$entry" Icon)" = "$id" ] || { echo "$id: Icon is not $id"; exit 1; }
  [ "$(value "$entry" MimeType)" = "application/x-gba-rom;" ] || { echo "$id: MimeType"; exit 1; }
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" \
    || { echo "$id: the metainfo does not launch $id.desktop"; exit 1; }
  grep -q '<svg' "$share/icons/hicolor/scalable/apps/$id.svg" || { echo "$id: no scalable icon"; exit 1; }
  size=$(png_size "$share/icons/hicolor/256x256/apps/$id.png")
  [ "$size" = 256x256 ] || { echo "$id: the 256 px icon is $size"; exit 1; }
done

update-mime-database "$share/mime"
grep -qx 'application/x-gba-rom:\*.gba' "$share/mime/globs" \
  || { echo "the MIME database does not map *.gba to application/x-gba-rom"; cat "$share/mime/globs"; exit 1; }
echo "menu entries, metainfo, icons and MIME type are valid"
