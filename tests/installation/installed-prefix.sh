#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# installed-prefix.sh BUILD MAKE-DEMO-ROM: the programs installed into a
# temporary prefix, then moved elsewhere, start from there and find their data
# files in share/<program>, not beside the build's binaries; an installed
# Quenby keeps its settings in the user's configuration folder.
set -euo pipefail
build=$1; make_demo_rom=$2
. "$(dirname "$0")/install-to.sh"

work=$(mktemp -d); trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
install_to "$build" "$work/prefix"
for f in bin/sorrel bin/sorrel-cli bin/quenby bin/quenby-cli share/sorrel/Ini/Sorrel.ini \
         share/sorrel/Ini/Sprachen/English.ini share/quenby/Readme.txt share/quenby/palettes/13.pal; do
  [ -f "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ -x "$work/prefix/bin/sorrel" ] || { echo "bin/sorrel is not executable"; exit 1; }

# A user of their own: no settings or data from this machine's user or system.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/nodata"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$make_demo_rom" "$work/demo.gba" >/dev/null

check_clis() {
  local bin=$1
  # Every offset entry resolved: only the installed Ini/Sorrel.ini names them.
  local info
  info=$("$bin/sorrel-cli" info "$work/demo.gba")
  grep -Eq '^  animate_tiles: +\$06FFBC$' <<<"$info" || { echo "sorrel-cli from $bin:"; echo "$info"; exit 1; }
  grep -q '^  SuchBeginn: \$72C000$' <<<"$info" || { echo "sorrel-cli from $bin:"; echo "$info"; exit 1; }
  "$bin/quenby-cli" info "$work/demo.gba" | grep -q '^Doors: *6$' || { echo "quenby-cli failed from $bin"; exit 1; }
  "$bin/sorrel-cli" --version | grep -qx 'sorrel-cli [0-9.]*'
}

# Started offscreen with the demo ROM, the window must still run after a
# while; Quenby must have written its settings to the user's folder, not to
# the (writable) installed bin folder.
check_windows() {
  local bin=$1
  rm -rf "$XDG_CONFIG_HOME"
  for program in sorrel quenby; do
    "$bin/$program" "$work/demo.gba" >"$work/$program.log" 2>&1 &
    # Three seconds running; Quenby also until its settings are written (a
    # sanitizer build starts slowly), at most 30 seconds.
    local pid=$! waited=0
    while [ $waited -lt 300 ] && kill -0 $pid 2>/dev/null; do
      if [ $waited -ge 30 ]; then
        [ $program = sorrel ] && break
        [ -f "$XDG_CONFIG_HOME/Quenby/Settings.ini" ] && break
      fi
      sleep 0.1; waited=$((waited + 1))
    done
    kill -0 $pid 2>/dev/null || { echo "$program from $bin ended early:"; cat "$work/$program.log"; exit 1; }
    kill $pid; wait $pid 2>/dev/null || true
  done
  [ -f "$XDG_CONFIG_HOME/Quenby/Settings.ini" ] || { echo "Quenby wrote no Settings.ini in the user's folder"; exit 1; }
  [ ! -e "$bin/Settings.ini" ] || { echo "Quenby wrote its settings into $bin"; exit 1; }
}

check_clis "$work/prefix/bin"
check_windows "$work/prefix/bin"
# A moved installation still finds its files.
mv "$work/prefix" "$work/moved"
check_clis "$work/moved/bin"
check_windows "$work/moved/bin"
echo "installed programs start and find their data files"
