#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds cycle-arena into
# build/. Used by play.sh, test.sh and .ci/run.
#   setup.sh play   the packages of packages-play.txt; builds the game and its images and sounds
#   setup.sh test   those of every scripts/packages-*.txt (a list added for a new kind of test is
#                   read too); builds everything
# As root it installs with apt-get, otherwise through sudo; without either it prints the
# apt-get line to run as root and stops with status 1.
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

mapfile -t wanted < <(cat "${lists[@]}" | grep -v -E '^\s*(#|$)')
missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2> /dev/null | grep -q 'install ok installed' ||
        missing+=("$pkg")
done
if ((${#missing[@]})); then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo > /dev/null; then
            echo "cycle-arena needs these Debian packages; install them as root with:" >&2
            echo "  apt-get install ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

# shellcheck disable=SC2086  # CYCLE_ARENA_CMAKE_ARGS holds several arguments
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" \
    ${CYCLE_ARENA_CMAKE_ARGS:-}
cmake --build "$top/build" -j "$(nproc)" "${targets[@]}"
