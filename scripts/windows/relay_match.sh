#!/usr/bin/env bash
# A Windows and a Linux machine in one online match through a TURN relay on loopback: coturn,
# started here with a configuration and files of its own, relays between the Windows arena-net
# under Wine (hosting, its relay address read from its output) and the Linux one (joining that
# address through its own allocation). Both must finish with status 0 and equal traces.
#   relay_match.sh LINUX_ARENA_NET WINDOWS_ARENA_NET_EXE WORK_FOLDER
set -euo pipefail
linux_net=$(realpath "$1")
windows_net=$(realpath "$2")
work=$(realpath "$3")
wine=/usr/lib/wine/wine64
steps=600
fail() { echo "relay match: $*" >&2; exit 1; }
# shellcheck source=scripts/windows/wait_for.sh
source "$(dirname "$0")/wait_for.sh"

free_port() {
    python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
turn_port=$(free_port)
port=$(free_port)
# Loopback peers are refused by coturn unless allowed: both allocations are on 127.0.0.1 here.
cat > "$work/turnserver.conf" <<CONF
listening-ip=127.0.0.1
listening-port=$turn_port
relay-ip=127.0.0.1
allow-loopback-peers
lt-cred-mech
user=arena:match-password
realm=arena.test
no-cli
no-tls
no-dtls
log-file=$work/turnserver.log
pidfile=$work/turnserver.pid
userdb=$work/turndb
CONF
turnserver -c "$work/turnserver.conf" > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
serving() { ss -Hlun "sport = :$turn_port" | grep -q .; }
wait_for 10 serving || fail "coturn never listened on port $turn_port"

relay=(--relay "turn:127.0.0.1:$turn_port" --relay-user arena --relay-password match-password)
common=(--steps "$steps" --straight-after 240 --timeout 40)
(cd "$work" && "$wine" "$windows_net" --host "$port" --bind 127.0.0.1 "${relay[@]}" \
    "${common[@]}" --trace windows.trace > windows.out 2> windows.err) &
host=$!
told() { grep -q '^relay ' "$work/windows.out" 2> /dev/null || ! kill -0 "$host" 2> /dev/null; }
wait_for 30 told
address=$(sed -n 's/^relay \([0-9.:]*\).*/\1/p' "$work/windows.out" | head -1)
[ -n "$address" ] || fail "the Windows host gave no relay address: $(cat "$work/windows.err")"
joined=0
"$linux_net" --join "$address" "${relay[@]}" "${common[@]}" --trace "$work/linux.trace" \
    2> "$work/linux.err" || joined=$?
hosted=0
wait "$host" || hosted=$?
[ "$joined" -eq 0 ] && [ "$hosted" -eq 0 ] ||
    fail "status $joined (Linux) and $hosted (Windows): $(cat "$work/linux.err" "$work/windows.err")"
cmp -s "$work/linux.trace" "$work/windows.trace" ||
    fail "the two machines' states differ: $(cmp "$work/linux.trace" "$work/windows.trace")"
echo "a Windows and a Linux machine played $(wc -l < "$work/linux.trace") steps through the relay at $address with equal hashes"
