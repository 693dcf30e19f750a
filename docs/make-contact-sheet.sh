#!/usr/bin/env bash
# Draws the sixteen generated images side by side into one PNG, to look at them all at once.
# Usage: docs/make-contact-sheet.sh BUILD_FOLDER OUTPUT.png   (needs ImageMagick's montage)
set -euo pipefail
build=$1
out=$2
names="grid characters zero one two three four five six seven eight nine paused winner crash crash2"
files=()
for name in $names; do files+=("$build/$name.bmp"); done
montage -label '%t' "${files[@]}" -tile 4x4 -geometry '256x128>+6+6' -filter point \
  -background "#303030" -fill "#e0e0e0" -pointsize 12 -colors 192 "PNG8:$out"
