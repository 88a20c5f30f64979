#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# man-pages.sh BUILD: the installed man pages render with man -l without
# warnings, have their sections, and the command-line programs' pages name
# every option and command their --help names.
set -euo pipefail
build=$1
. "$(dirname "$0")/install-to.sh"
need man groff

work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
install_to "$build" "$work/prefix"
man1="$work/prefix/share/man/man1"
export MANWIDTH=100 ASAN_OPTIONS=detect_leaks=0

render() {
  local page=$1 text warnings
  shift
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null) || { echo "man -l $page failed: $warnings" >&2; exit 1; }
  [ -z "$warnings" ] || { echo "man -l $page warns: $warnings" >&2; exit 1; }
  text=$(man -l "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION FILES "SEE ALSO" "$@"; do
    grep -qx "$section" <<<"$text" || { echo "$page has no $section section" >&2; exit 1; }
  done
  printf '%s\n' "$text"
}

for program in sorrel quenby; do
  render "$man1/$program.1.gz" >/dev/null
  cli=$program-cli
  text=$(render "$man1/$cli.1.gz" COMMANDS OPTIONS "EXIT STATUS" EXAMPLES)
  help=$("$work/prefix/bin/$cli" --help)
  # Every option and every command of --help, and each command's own options.
  names=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
  commands=$(sed -n '/^Commands:/,/^$/p' <<<"$help" | sed -n 's/^  \([a-z][a-z-]*\).*/\1/p')
  for command in $commands; do
    names+=$'\n'$(ASAN_OPTIONS=detect_leaks=0 "$work/prefix/bin/$cli" "$command" --help | grep -oE -- '--[a-z][a-z-]*' || true)
  done
  for name in $(sort -u <<<"$names") $commands; do
    grep -qe "$name" <<<"$text" || { echo "$cli.1 does not name $name of --help"; exit 1; }
  done
  grep -q "$cli $(sed -n 's/^.* //p' <<<"$("$work/prefix/bin/$cli" --version)")" <<<"$text" \
    || { echo "$cli.1 does not show the program's version"; exit 1; }
done
echo "man pages render and match --help"
