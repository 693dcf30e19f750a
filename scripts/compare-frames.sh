#!/usr/bin/env bash
# Draws the same frames with two builds (say, one from before a change to the drawing and one
# after) and fails unless every frame is the same pixel for pixel: arena-sim --render on every
# scenario of tests/simrender (every Nth pass, 1 by default), and, given two gl_tests binaries,
# the render tests' own captures (the camera modes, a crash, the paused sign). Both builds run in
# AFTER's folder, so they draw with the same game images.
# Usage: scripts/compare-frames.sh [--every N] BEFORE/arena-sim AFTER/arena-sim
#                                  [BEFORE/gl_tests AFTER/gl_tests]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: compare-frames.sh [--every N] BEFORE/arena-sim AFTER/arena-sim [BEFORE/gl_tests AFTER/gl_tests]"
every=1
if [ "${1:-}" = --every ]; then
  every=${2:?$usage}
  shift 2
fi
before=$(realpath "${1:?$usage}")
after=$(realpath "${2:?$usage}")
before_gl=${3:+$(realpath "$3")}
after_gl=${4:+$(realpath "$4")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$(dirname "$after")"

# Same pixels: the PNG files' bytes, or failing that their decoded RGBA.
same_pixels() {
  cmp -s "$1" "$2" && return 0
  cmp -s <(convert "$1" rgba:-) <(convert "$2" rgba:-)
}

frames=0
failed=0
# Compares every image of folder $1 with its namesake in $2; a missing one is a difference.
compare_folders() {
  local label=$1 old=$2 new=$3 image name
  if [ "$(ls "$old")" != "$(ls "$new")" ]; then
    echo "DIFFERS: $label: the two builds wrote different images"
    failed=$((failed + 1))
    return
  fi
  for image in "$old"/*.png; do
    name=$(basename "$image")
    frames=$((frames + 1))
    if ! same_pixels "$image" "$new/$name"; then
      echo "DIFFERS: $label $name: $(compare -metric AE "$image" "$new/$name" null: 2>&1) pixels"
      failed=$((failed + 1))
    fi
  done
}

for scenario in "$top"/tests/simrender/scenarios/*.jsonl; do
  name=$(basename "$scenario" .jsonl)
  for side in before after; do
    binary=$before
    [ "$side" = after ] && binary=$after
    "$binary" --render "$work/$side/$name" --render-every "$every" < "$scenario" > /dev/null
  done
  compare_folders "$name" "$work/before/$name" "$work/after/$name"
done

if [ -n "$before_gl" ] && [ -n "$after_gl" ]; then
  for side in before after; do
    binary=$before_gl
    [ "$side" = after ] && binary=$after_gl
    mkdir -p "$work/$side/captures"
    CYCLE_ARENA_CAPTURE_DIR="$work/$side/captures" "$binary" \
      --gtest_filter='RenderTest.CapturesTheLookOfTheGame' > /dev/null
  done
  compare_folders captures "$work/before/captures" "$work/after/captures"
fi

echo "$frames frames compared, $failed differ"
[ "$failed" -eq 0 ] && [ "$frames" -gt 0 ]
