#!/usr/bin/env bash
# Sets up and builds (setup.sh), then starts the game from its build folder, where the build
# wrote its images and sounds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cd "$top/build" && exec ./cycle-arena
