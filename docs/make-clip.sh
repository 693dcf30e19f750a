#!/usr/bin/env bash
# Makes docs/clip.webm, the README's clip, with the game's own video export: the crash scenario
# of tests/simrender/scenarios (both riding, player 1 turns into its own trail, the explosion)
# at 320 x 180, small enough to keep in the repository.
# Usage: docs/make-clip.sh BUILD_FOLDER
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
cd "$build"
./cycle-arena --export-video "$top/tests/simrender/scenarios/crash.jsonl" "$top/docs/clip.webm" \
  --size 320x180 2> /dev/null
