#!/usr/bin/env bash
# The Windows build under Wine: cross-builds it (build.sh), then runs under wine64 on Xvfb its
# unit tests, the golden traces, every compare-sim scenario against the Linux build's arena-sim
# (build/, made by setup.sh), the game's window against the Linux one's (window_case.sh), the
# installer with the installed game's window
# (installed_game.sh), an online match between a Linux and a Windows arena-net
# (online_match.sh) and through a TURN relay (relay_match.sh), a Windows host's port opened by a
# UPnP router of network namespaces (tests/online/router_runs.py), and the run log of a game
# started without a console (run_log_case.sh).
# Called by scripts/test.sh after the Linux tests.
#   test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
here=$top/scripts/windows
out=$top/build-windows
linux=$top/build
wine=/usr/lib/wine/wine64
jobs=${CYCLE_ARENA_JOBS:-6}

start=$SECONDS
installer=$("$here/build.sh" | tail -1)
echo "== cross-build and packages: $((SECONDS - start)) s"

# A Wine prefix of the build's own, thrown away with it; its wineserver is ended on the way out.
export WINEPREFIX=$out/wine/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$out/wine"
work=$(mktemp -d)
# Wine's desktop stays on the display its wineserver started with: each case on a display of its
# own starts with the prefix's wineserver ended.
end_wine() { /usr/lib/wine/wineserver -k 2> /dev/null || true; /usr/lib/wine/wineserver -w; }
trap 'end_wine; rm -rf "$work"' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    xvfb-run -a "$wine" wineboot -i > /dev/null 2>&1
fi

echo "== unit tests under Wine"
(cd "$out/tests/unit" && "$wine" "$out/unit_tests.exe" --gtest_brief=1)

echo "== golden traces under Wine"
for scenario in "$top"/tests/sim/golden/*.jsonl; do
    (cd "$out" && "$wine" "$out/arena-sim.exe" < "$scenario" > "$work/golden.trace")
    if ! cmp -s "$work/golden.trace" "${scenario%.jsonl}.trace"; then
        echo "golden $(basename "$scenario" .jsonl): the Windows trace differs"
        "$linux/golden-diff" "${scenario%.jsonl}.trace" "$work/golden.trace" | head -5 || true
        exit 1
    fi
done
echo "7 golden traces byte for byte"

echo "== compare-sim: the Linux arena-sim against the Windows one"
scenarios=("$top"/tests/sim/golden/*.jsonl "$top"/tests/sim/scenarios/*.jsonl)
for seed in $(seq 1 50); do
    "$linux/scenario-gen" --seed "$((seed * 7919))" --seconds 120 > "$work/generated-$seed.jsonl"
    scenarios+=("$work/generated-$seed.jsonl")
done
# One scenario: both traces, byte for byte; NAME.status holds 0 when they are the same, and
# NAME.report names the first passes and fields that differ otherwise.
compare_one() {
    local scenario=$1 name
    name=$work/$(basename "$scenario" .jsonl)
    (cd "$out" && "$linux/arena-sim" < "$scenario" > "$name.linux" 2> /dev/null || true)
    (cd "$out" && "$wine" "$out/arena-sim.exe" < "$scenario" > "$name.windows" 2> /dev/null || true)
    if cmp -s "$name.linux" "$name.windows"; then
        echo 0 > "$name.status"
    else
        echo 1 > "$name.status"
        "$linux/golden-diff" "$name.linux" "$name.windows" 2>&1 | head -5 > "$name.report" || true
    fi
    rm -f "$name.linux" "$name.windows"
}
export -f compare_one
export work out linux wine
printf '%s\n' "${scenarios[@]}" | xargs -P "$jobs" -I{} bash -c 'compare_one "$1"' _ {}
failed=0
for scenario in "${scenarios[@]}"; do
    name=$work/$(basename "$scenario" .jsonl)
    if [ "$(cat "$name.status")" != 0 ]; then
        echo "DIFFERS: $(basename "$scenario")"
        cat "$name.report"
        failed=$((failed + 1))
    fi
done
echo "${#scenarios[@]} scenarios compared, $failed differ"
[ "$failed" -eq 0 ]

echo "== the Windows window under Wine against the Linux one"
mkdir -p "$work/window"
end_wine
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$here/window_case.sh" "$linux" "$out" \
    "$work/window"

echo "== a Linux and a Windows machine online (arena-net, the Windows one under Wine)"
mkdir -p "$work/online"
end_wine
"$here/online_match.sh" "$linux/arena-net" "$out/arena-net.exe" "$work/online"

echo "== the same two machines through a TURN relay (coturn on loopback)"
mkdir -p "$work/relay"
end_wine
"$here/relay_match.sh" "$linux/arena-net" "$out/arena-net.exe" "$work/relay"

echo "== a Windows host behind a UPnP router (miniupnpd in network namespaces), a Linux joiner"
# Its wineserver starts in the host's namespace, so that Wine lists that machine's network.
end_wine
python3 "$top/tests/online/router_runs.py" "$linux/arena-net" upnp-mapped-and-played \
    --windows-host "$out/arena-net.exe"

echo "== the installer and the installed game under Wine"
end_wine
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$here/installed_game.sh" "$installer"

echo "== the run log and its message box under Wine"
end_wine
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$here/run_log_case.sh" "$out/cycle-arena.exe"
echo "== Windows under Wine: $((SECONDS - start)) s in all"
