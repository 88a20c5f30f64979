#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# first-start.sh [REV] [sorrel|quenby]: how long a new user waits for the
# window of "scripts/run <program> --demo" on a fresh clone of REV (default
# HEAD), ccache off. Needs xvfb-run; the window is closed once it is up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:-HEAD}
program=${2:-sorrel}
work=$(mktemp -d)
trap 'pkill -f "$work/clone/build/release/bin/$program" 2>/dev/null || true; rm -rf "$work"' EXIT
git clone -q "$root" "$work/clone"
git -C "$work/clone" checkout -q "$rev"
export CCACHE_DISABLE=1
start=$(date +%s.%N)
xvfb-run -a "$work/clone/scripts/run" "$program" --demo >"$work/run.log" 2>&1 &
runner=$!
until pgrep -f "$work/clone/build/release/bin/$program " >/dev/null; do
  if ! kill -0 "$runner" 2>/dev/null; then
    echo "first-start: scripts/run ended before the window was up:" >&2
    tail -20 "$work/run.log" >&2
    exit 1
  fi
  sleep 0.2
done
end=$(date +%s.%N)
printf 'first start of %s at %s: %.0f s\n' "$program" "$(git -C "$work/clone" rev-parse --short HEAD)" \
  "$(echo "$end - $start" | bc)"
