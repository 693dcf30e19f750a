#!/usr/bin/env bash
# Sets up and builds (setup.sh), then starts the game from its build folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
if [ ! -x "$top/build/cycle-arena" ]; then
  echo "The game's window is not built yet: everything else is built in build/." >&2
  exit 0
fi
cd "$top/build" && exec ./cycle-arena
