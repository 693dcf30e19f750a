#!/usr/bin/env bash
# A Linux machine and a Windows one in one online match over loopback: the Windows arena-net
# under Wine hosts (bound to 127.0.0.1), the Linux one joins, both play the same scripted match.
# Both must finish with status 0 and equal traces (the hash of every step's state).
#   online_match.sh LINUX_ARENA_NET WINDOWS_ARENA_NET_EXE WORK_FOLDER
set -euo pipefail
linux_net=$(realpath "$1")
windows_net=$(realpath "$2")
work=$(realpath "$3")
wine=/usr/lib/wine/wine64
steps=1200
fail() { echo "online match: $*" >&2; exit 1; }
# shellcheck source=scripts/windows/wait_for.sh
source "$(dirname "$0")/wait_for.sh"

port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
common=(--steps "$steps" --straight-after 240 --pause-at $((steps / 2)) --timeout 40)
(cd "$work" && "$wine" "$windows_net" --host "$port" --bind 127.0.0.1 "${common[@]}" \
    --trace windows.trace 2> windows.err) &
host=$!
# The host is listening once Wine has its socket bound; the joiner retries until then anyway.
listening() { ss -Hlun "sport = :$port" | grep -q . || ! kill -0 "$host" 2> /dev/null; }
wait_for 30 listening && kill -0 "$host" 2> /dev/null ||
    fail "the Windows host never bound port $port: $(cat "$work/windows.err")"
joined=0
"$linux_net" --join "127.0.0.1:$port" "${common[@]}" --trace "$work/linux.trace" \
    2> "$work/linux.err" || joined=$?

hosted=0
wait "$host" || hosted=$?
[ "$joined" -eq 0 ] && [ "$hosted" -eq 0 ] ||
    fail "status $joined (Linux) and $hosted (Windows): $(cat "$work/linux.err" "$work/windows.err")"
cmp -s "$work/linux.trace" "$work/windows.trace" ||
    fail "the two machines' states differ: $(cmp "$work/linux.trace" "$work/windows.trace")"
echo "a Linux and a Windows machine played $(wc -l < "$work/linux.trace") steps with equal hashes"
