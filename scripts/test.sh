#!/usr/bin/env bash
# Sets up and builds (setup.sh), then runs every test: once on the normal build, and once more
# on a build with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails; then
# the Windows build under Wine (scripts/windows/test.sh) and the fuzzers.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
CYCLE_ARENA_CMAKE_ARGS="-DCYCLE_ARENA_WERROR=ON ${CYCLE_ARENA_CMAKE_ARGS:-}" "$top/scripts/setup.sh" test
ctest --test-dir "$top/build" --output-on-failure -j "$(nproc)"

echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DCYCLE_ARENA_SANITIZE=ON \
      -DCYCLE_ARENA_WERROR=ON > /dev/null
cmake --build "$top/build-sanitize" -j "$(nproc)"
# The real window's end-to-end runs stay on the normal build: they test the shell, not memory.
LSAN_OPTIONS="suppressions=$top/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$(nproc)" -E '^e2e'

echo "== The Windows build, cross-built and run under Wine =="
"$top/scripts/windows/test.sh"

echo "== The readers of the game's files under libFuzzer, about a minute each =="
"$top/scripts/fuzz.sh"
