#!/usr/bin/env bash
# Tries cycle-arena on a clean Debian 12 as a new user would, in a minimal root made by
# debootstrap (cached under /var/cache/cycle-arena-check, made once, copied for every run).
#
#   scripts/check-deb.sh                 builds the .deb (scripts/make-deb.sh), installs it with
#                                        apt-get into a fresh copy of the root, starts
#                                        /usr/games/cycle-arena there on an Xvfb display and quits
#                                        it with F1: status 0 passes. Lists what apt pulled in.
#   scripts/check-deb.sh --play [REV]    clones REV (default HEAD) of this repository into a
#                                        fresh copy of the root and runs scripts/play.sh there:
#                                        first as a user without root or sudo (it must print the
#                                        apt-get line and stop with status 1), then as root,
#                                        timing it from the clone to the game's window and
#                                        counting the packages it installed.
#   scripts/check-deb.sh --ci [REV]      clones REV (default HEAD) into a fresh copy of the root
#                                        and runs `bash .ci/run` there as root, as a new
#                                        maintainer would: every package the build and the tests
#                                        need must come from scripts/packages-*.txt. Prints the
#                                        run's last lines and its status (the whole log stays in
#                                        the cache folder); passes when .ci/run does.
#
# Needs root, debootstrap, Xvfb and xdotool on this machine; the X server runs here and the
# game in the root connects to it (its socket is bound into the root), so nothing the check
# needs is installed into the root. The mirror is the one apt uses here. The --ci run starts
# its own X servers inside the root instead, and shares nothing of this machine but its kernel.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${CYCLE_ARENA_CHECK_CACHE:-/var/cache/cycle-arena-check}
mirror=${CYCLE_ARENA_CHECK_MIRROR:-http://deb.debian.org/debian}
security_mirror=${CYCLE_ARENA_CHECK_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
base="$cache/bookworm"
# Seconds the game may take to show its window; the play run's build gets far longer.
window_timeout=60
build_timeout=3600
# .ci/run builds twice and runs every test twice and the fuzzers: an hour or two on a busy machine.
ci_timeout=14400

fail() {
    echo "check-deb: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap and chroot)"
for tool in debootstrap Xvfb xdotool unshare; do
    command -v "$tool" > /dev/null || fail "needs $tool on this machine"
done

# The cached clean root: debootstrap's minimal variant with the usual Debian 12 sources.
if [ ! -x "$base/usr/bin/apt-get" ]; then
    echo "== Making a minimal Debian 12 root in $base (once) =="
    rm -rf "$base.part"
    mkdir -p "$cache"
    debootstrap --variant=minbase bookworm "$base.part" "$mirror" > "$cache/debootstrap.log" ||
        fail "debootstrap failed, see $cache/debootstrap.log"
    cat > "$base.part/etc/apt/sources.list" << EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security_mirror bookworm-security main
EOF
    mv "$base.part" "$base"
fi

root=$(mktemp -d "$cache/run-XXXXXX")
xvfb=""
# The X servers' socket folder, bound into the root.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2> /dev/null || true
    # Whatever a run left running in the root (a server a failed test did not stop).
    local process
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/root" 2> /dev/null)" != "$root" ] || kill -KILL "${process#/proc/}" 2> /dev/null || true
    done
    rm -rf "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# Whether in_root shares this machine's X server sockets with the root (all but --ci).
share_x=1

# Runs a command in the root, in a mount namespace of its own so that nothing stays mounted.
in_root() {
    unshare --mount --propagation private sh -c '
        root=$1 share_x=$2; shift 2
        # The root a mount point of its own, as a real machine'"'"'s / is: a test that makes a
        # private mount namespace inside (unshare --propagation private) needs one.
        mount --bind "$root" "$root"
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --bind /sys "$root/sys"
        if [ "$share_x" = 1 ]; then
            mkdir -p "$root/tmp/.X11-unix"
            mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
        fi
        exec chroot "$root" "$@"' in_root "$root" "$share_x" "$@"
}

installed_packages() {
    in_root dpkg-query -W -f '${binary:Package}\n' | sort
}

# What the installed packages take on disk, in KiB (their Installed-Size).
installed_kib() {
    in_root dpkg-query -W -f '${Installed-Size}\n' | awk '{ sum += $1 } END { print sum }'
}

start_display() {
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$number_file" \
        2> /dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$number_file" ] && break
        sleep 0.1
    done
    display=":$(cat "$number_file")"
    rm -f "$number_file"
    [ "$display" != ":" ] || fail "Xvfb did not start"
}

# Waits for the game's window (its caption is "EventLoop"); prints its id.
wait_for_window() {
    local seconds=$1
    DISPLAY=$display timeout "$seconds" xdotool search --sync --onlyvisible --name '^EventLoop' |
        head -1
}

check_package() {
    echo "== Building the package =="
    local deb
    deb=$("$top/scripts/make-deb.sh" | tail -1)
    [ -f "$deb" ] || fail "no package was made"
    cp "$deb" "$root/root/"
    local before
    before=$(installed_packages)
    echo "== apt-get install ./$(basename "$deb") in the clean root =="
    in_root sh -c "apt-get update -qq && cd /root &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./$(basename "$deb")" ||
        fail "apt-get could not install the package"
    local pulled
    pulled=$(comm -13 <(echo "$before") <(installed_packages))
    echo "== Packages the install pulled in: $(echo "$pulled" | wc -l) =="
    echo "$pulled" | paste -sd' ' | fold -s -w 100

    start_display
    echo "== Starting /usr/games/cycle-arena on $display from the root's home folder =="
    in_root env -i DISPLAY="$display" HOME=/root PATH=/usr/bin:/bin:/usr/games \
        sh -c 'cd /root && exec cycle-arena' > "$root/game.log" 2>&1 &
    local game=$!
    local window
    window=$(wait_for_window "$window_timeout") || true
    if [ -z "$window" ]; then
        kill "$game" 2> /dev/null || true
        cat "$root/game.log"
        fail "the game's window did not appear"
    fi
    echo "The window is up (id $window); F1"
    DISPLAY=$display xdotool key --window "$window" F1
    local status=0
    wait "$game" || status=$?
    echo "== The game's output =="
    cat "$root/game.log"
    echo "== Exit status: $status =="
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    ! grep -q '^cycle-arena: cannot find' "$root/game.log" || fail "the game missed data files"
    echo "check-deb: the package installs and runs on a clean Debian 12"
}

check_play() {
    local revision=$1
    echo "== Cloning $revision into the clean root =="
    local start
    start=$(date +%s)
    git clone -q "$top" "$root/root/cycle-arena"
    git -C "$root/root/cycle-arena" checkout -q "$(git -C "$top" rev-parse "$revision")"
    local before base_size
    before=$(installed_packages)
    base_size=$(installed_kib)

    echo "== play.sh as a user without root or sudo =="
    in_root useradd -m player
    cp -a "$root/root/cycle-arena" "$root/home/player/cycle-arena"
    in_root chown -R player: /home/player/cycle-arena
    local status=0
    in_root su player -c 'cd ~/cycle-arena && bash scripts/play.sh' || status=$?
    echo "== play.sh without root ended with status $status =="

    start_display
    echo "== play.sh as root, timed from the clone to the game's window =="
    # On six cores (nproc follows the affinity), as on a shared machine.
    in_root env -i DISPLAY="$display" HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        taskset -c 0-5 sh -c 'cd /root/cycle-arena && exec bash scripts/play.sh' \
        > "$root/play.log" 2>&1 &
    local game=$!
    local window
    window=$(wait_for_window "$build_timeout") || true
    local seconds=$(($(date +%s) - start))
    if [ -z "$window" ]; then
        kill "$game" 2> /dev/null || true
        tail -40 "$root/play.log"
        fail "the game's window did not appear"
    fi
    DISPLAY=$display xdotool key --window "$window" F1
    wait "$game" || true
    local added
    added=$(comm -13 <(echo "$before") <(installed_packages) | wc -l)
    echo "== From the clone to the window: $seconds s; play.sh installed $added packages" \
        "taking $((($(installed_kib) - base_size) / 1024)) MiB =="

    echo "== The rest of that build: every target it configured, with these test packages =="
    in_root dpkg-query -W -f '${binary:Package} ${Status}\n' libgtest-dev libbenchmark-dev \
        2>&1 || true
    in_root taskset -c 0-5 sh -c 'cd /root/cycle-arena && cmake --build build -j "$(nproc)" \
        > /dev/null && ls build/cycle-arena build/arena-sim build/make-assets build/scenario-gen'
}

check_ci() {
    local revision=$1 log
    log="$cache/ci-$(date +%Y%m%d-%H%M%S).log"
    echo "== Cloning $revision into the clean root =="
    git clone -q "$top" "$root/root/cycle-arena"
    git -C "$root/root/cycle-arena" checkout -q "$(git -C "$top" rev-parse "$revision")"
    echo "== bash .ci/run in the clean root, as root (log: $log) =="
    share_x=0
    local status=0
    in_root env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 CI=true \
        timeout "$ci_timeout" sh -c 'cd /root/cycle-arena && exec bash .ci/run' < /dev/null \
        > "$log" 2>&1 || status=$?
    tail -n 30 "$log"
    echo "check-deb: bash .ci/run on a clean Debian 12 ended with status $status"
    [ "$status" -eq 0 ]
}

case "${1:-}" in
    "") check_package ;;
    --play) check_play "${2:-HEAD}" ;;
    --ci) check_ci "${2:-HEAD}" ;;
    *) fail "usage: check-deb.sh [--play [REV] | --ci [REV]]" ;;
esac
