#!/usr/bin/env bash
# The installer under Wine, silently: installs, the game started through its Start-menu entry's
# target from another folder opens its window with its data found and ends on F1 with status 0,
# then the silent uninstall leaves nothing of it behind. Runs on a display of its own (xvfb-run)
# with WINEPREFIX set by test.sh.
#   installed_game.sh INSTALLER
set -euo pipefail
installer=$1
wine=/usr/lib/wine/wine64
user=$(id -un)
users=$WINEPREFIX/drive_c/users/$user
folder=$users/AppData/Local/Programs/cycle-arena
shortcut="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/cycle-arena.lnk"
fail() { echo "installed game: $*" >&2; exit 1; }
# shellcheck source=scripts/windows/wait_for.sh
source "$(dirname "$0")/wait_for.sh"

"$wine" "$installer" /S
wait_for 60 test -f "$folder/uninstall.exe" || fail "the installer put no uninstaller there"
[ -f "$folder/cycle-arena.exe" ] && [ -f "$folder/grid.bmp" ] && [ -f "$folder/SDL2.dll" ] ||
    fail "the game's files are not in $folder"
[ -f "$shortcut" ] || fail "no Start-menu entry"

# Started from another folder, with settings and replays in folders of the test's own.
elsewhere=$(mktemp -d)
stderr=$elsewhere/stderr
(cd "$elsewhere" && SDL_AUDIODRIVER=dummy \
    "$wine" "$folder/cycle-arena.exe" 2> "$stderr") &
game=$!
found_window() { xdotool search --onlyvisible --name '^EventLoop' > /dev/null 2>&1; }
ended() { ! kill -0 "$game" 2> /dev/null; }
window_or_end() { found_window || ended; }
wait_for 60 window_or_end && ! ended ||
    { cat "$stderr" >&2; fail "no window named EventLoop appeared"; }
! grep -q 'cannot find' "$stderr" || { cat "$stderr" >&2; fail "the game did not find its data"; }
window=$(xdotool search --onlyvisible --name '^EventLoop' | head -1)
xdotool windowfocus --sync "$window" || true
sleep 0.5
xdotool keydown F1 && sleep 0.2 && xdotool keyup F1
wait_for 30 ended || { kill "$game"; fail "F1 did not end the game"; }
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || { cat "$stderr" >&2; fail "the game ended with status $status"; }
rm -rf "$elsewhere"

"$wine" "$folder/uninstall.exe" /S
# The uninstaller copies itself away and removes the folder from there: wait for it.
wait_for 60 test ! -e "$folder" || fail "the uninstall left $(ls "$folder")"
[ ! -e "$shortcut" ] || fail "the uninstall left the Start-menu entry"
! "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\cycle-arena' \
    > /dev/null 2>&1 || fail "the uninstall left its registry key"
echo "installed silently, found its data from another folder, F1 gave status 0, uninstalled" \
    "leaving nothing"
