#!/usr/bin/env bash
# Cross-builds cycle-arena for 64-bit Windows into build-windows/: the game, its tools and its
# unit tests, with the libraries of deps.sh, then the zip and the installer (package.sh). The
# installer's path is the last line printed.
#   build.sh [--no-package]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
here=$top/scripts/windows
out=$top/build-windows
jobs=${CYCLE_ARENA_JOBS:-6}

# The Debian packages of the cross build, installed when missing.
"$top/scripts/install-packages.sh" "$top/scripts/packages-windows.txt"

deps=$("$here/deps.sh" | tail -1)

# The images and sounds are made by the build machine's own make-assets: the same bytes, and no
# Windows program has to run during the build.
cmake -S "$top" -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$out/host" -j "$jobs" --target make-assets > /dev/null

cmake -S "$top" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
    -DCYCLE_ARENA_WINDOWS_DEPS="$deps" -DCMAKE_PREFIX_PATH="$deps" \
    -DCYCLE_ARENA_HOST_MAKE_ASSETS="$out/host/make-assets" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DCYCLE_ARENA_WERROR=ON \
    ${CYCLE_ARENA_CMAKE_ARGS:-} > "$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j "$jobs"

if [ "${1:-}" != --no-package ]; then
    "$here/package.sh" | tail -1
fi
