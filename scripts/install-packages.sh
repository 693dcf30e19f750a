#!/usr/bin/env bash
# Installs the Debian packages of the given lists (one a line, # comments) that are missing. As
# root it installs with apt-get, otherwise through sudo; without either it prints the apt-get
# line to run as root and stops with status 1. Used by setup.sh and windows/build.sh.
#   install-packages.sh LIST...
set -euo pipefail
lists=("$@")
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
