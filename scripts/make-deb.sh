#!/usr/bin/env bash
# Builds the Debian package of the game: a Release build in build-deb/ without the tests
# (-DBUILD_TESTING=OFF), installed in Debian's games layout (/usr/games, /usr/share/games),
# packed by cpack. Prints the package's path on its last line.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-deb"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCYCLE_ARENA_GAMES_LAYOUT=ON -DCMAKE_INSTALL_PREFIX=/usr > /dev/null
cmake --build "$build" -j "$(nproc)" > /dev/null
(cd "$build" && cpack > /dev/null)
ls -t "$build"/cycle-arena_*.deb | head -1
