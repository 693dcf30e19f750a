#!/usr/bin/env bash
# Sets up and builds (setup.sh), then runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
CYCLE_ARENA_CMAKE_ARGS="-DCYCLE_ARENA_WERROR=ON ${CYCLE_ARENA_CMAKE_ARGS:-}" "$top/scripts/setup.sh"
ctest --test-dir "$top/build" --output-on-failure -j "$(nproc)"
