# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the installation tests: install_to BUILD PREFIX installs the
# build's programs and files into PREFIX, quietly; skip REASON ends the test
# as skipped.
skip() {
  echo "SKIPPED: $*"
  exit 77
}

install_to() {
  cmake --install "$1" --prefix "$2" >/dev/null
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup test installs it)"
  done
}
