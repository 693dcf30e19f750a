#!/usr/bin/env bash
# Sets up what building and playing need and builds the game (setup.sh play), then starts it
# from its build folder, where the build wrote its images and sounds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" play
cd "$top/build" && exec ./cycle-arena
