#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds cycle-arena into
# build/. Used by play.sh, test.sh and .ci/run.
#   setup.sh play   the packages of packages-play.txt; builds the game and its images and sounds
#   setup.sh test   those of every scripts/packages-*.txt (a list added for a new kind of test,
#                   such as packages-windows.txt, is read too); builds everything
# Missing packages are installed by install-packages.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
case "$mode" in
    play)
        lists=("$top/scripts/packages-play.txt")
        configure=(-DBUILD_TESTING=OFF)
        targets=(--target cycle-arena assets)
        ;;
    test)
        lists=("$top"/scripts/packages-*.txt)
        configure=(-DBUILD_TESTING=ON)
        targets=()
        ;;
    *)
        echo "usage: setup.sh play|test" >&2
        exit 2
        ;;
esac

"$top/scripts/install-packages.sh" "${lists[@]}"

# shellcheck disable=SC2086  # CYCLE_ARENA_CMAKE_ARGS holds several arguments
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" \
    ${CYCLE_ARENA_CMAKE_ARGS:-}
cmake --build "$top/build" -j "$(nproc)" "${targets[@]}"
