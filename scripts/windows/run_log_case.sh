#!/usr/bin/env bash
# The run log under Wine: the game started the way the Start menu starts it (no standard
# handles) with a command line it refuses writes its lines to cycle-arena.log in the settings
# folder, shows them in a message box, and ends with status 2 once the box is closed. Runs on a
# display of its own (xvfb-run) with WINEPREFIX set by test.sh.
#   run_log_case.sh GAME
set -euo pipefail
game_exe=$1
wine=/usr/lib/wine/wine64
log=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/cycle-arena/cycle-arena.log
fail() { echo "run log: $*" >&2; exit 1; }
# shellcheck source=scripts/windows/wait_for.sh
source "$(dirname "$0")/wait_for.sh"

rm -f "$log"
# start /unix launches it as Explorer would: a window program with no standard handles.
"$wine" start /wait /unix "$game_exe" --no-such-option < /dev/null > /dev/null 2>&- &
game=$!
box() { xdotool search --name '^cycle-arena$' > /dev/null 2>&1; }
wait_for 60 box || { kill "$game"; fail "no message box appeared"; }
grep -q 'unknown option "--no-such-option"' "$log" || { kill "$game"; fail "the log lacks the line"; }
xdotool search --name '^cycle-arena$' | while read -r window; do
    xdotool key --window "$window" Return || true
done
gone() { ! kill -0 "$game" 2> /dev/null; }
wait_for 30 gone || { kill "$game"; fail "closing the box did not end the game"; }
status=0
wait "$game" || status=$?
[ "$status" -eq 2 ] || fail "the game ended with status $status, not 2"
echo "a refused start wrote its lines to cycle-arena.log and showed them in a message box"
