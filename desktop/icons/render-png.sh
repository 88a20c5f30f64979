#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Renders the 256 px PNG icons from their SVG sources (rsvg-convert, Debian
# package librsvg2-bin). Run after changing an SVG and commit both.
set -euo pipefail
cd "$(dirname "$0")"
for svg in *.svg; do
  rsvg-convert --width 256 --height 256 "$svg" --output "${svg%.svg}.png"
done
