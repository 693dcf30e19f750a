#!/usr/bin/env bash
# The Windows game's window under Wine against the Linux game's: both start paused in their
# build folders; the Linux window is given the Windows window's client size (Windows takes the
# frame out of the asked-for size); the two still frames must match, and F1 must end each with
# status 0. Runs on a display of its own (xvfb-run) with WINEPREFIX set by test.sh.
#   window_case.sh LINUX_BUILD WINDOWS_BUILD WORK_FOLDER
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
work=$(realpath "$3")
wine=/usr/lib/wine/wine64
# How far a pixel may be from the Linux one's: both windows have exactly 16 depth bits, so the
# same surfaces win everywhere; Wine's drawing path rounds a blended colour a step apart here
# and there (the window of 632 x 453 had one pixel at 65 against 66). A surface decided
# differently (a deeper depth buffer: 95 against 66 at that pixel) is far beyond it.
colour_steps=1%
most_differing=0
# A drawn frame holds the views' many shades; one not drawn yet, a colour or two.
fewest_colours=16
fail() { echo "window: $*" >&2; exit 1; }
# shellcheck source=scripts/windows/wait_for.sh
source "$(dirname "$0")/wait_for.sh"

window_of() { xdotool search --onlyvisible --name '^EventLoop' 2> /dev/null | head -1; }
# The frame is drawn and stands still: two captures a moment apart are the same, and show more
# than the few colours of a window not drawn yet (on a busy machine a window can stand black for
# a while before its first frame).
still() {
    import -window "$1" "$work/$2.a.png" && sleep 0.3 && import -window "$1" "$work/$2.png" &&
        [ "$(compare -metric AE "$work/$2.a.png" "$work/$2.png" null: 2>&1)" = 0 ] &&
        [ "$(identify -format %k "$work/$2.png")" -gt "$fewest_colours" ]
}
# NAME FOLDER COMMAND...: starts the game, waits for its still frame in NAME.png, ends it by F1.
run_game() {
    local name=$1 folder=$2
    shift 2
    (cd "$folder" && SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work" XDG_DATA_HOME="$work" \
        "$@" --no-settings --no-record 2> "$work/$name.err") &
    local game=$!
    gone() { ! kill -0 "$game" 2> /dev/null; }
    window_or_end() { [ -n "$(window_of)" ] || gone; }
    wait_for 60 window_or_end && ! gone ||
        { kill "$game" 2> /dev/null; cat "$work/$name.err" >&2; fail "no $name window"; }
    local window
    window=$(window_of)
    if [ -n "${size:-}" ]; then
        xdotool windowsize "$window" ${size}
        sized() { [ "$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')" = "${size/ /x}" ]; }
        wait_for 10 sized || { kill "$game"; fail "the $name window kept its size"; }
    fi
    wait_for 20 still "$window" "$name" || { kill "$game"; fail "the $name frame never stood still"; }
    xdotool windowfocus --sync "$window" || true
    xdotool keydown F1 && sleep 0.2 && xdotool keyup F1
    wait_for 30 gone || { kill "$game"; fail "F1 did not end the $name game"; }
    local status=0
    wait "$game" || status=$?
    [ "$status" -eq 0 ] || { cat "$work/$name.err" >&2; fail "the $name game ended with $status"; }
}

size=
run_game windows "$windows" "$wine" "$windows/cycle-arena.exe"
size=$(identify -format '%w %h' "$work/windows.png")
run_game linux "$linux" "$linux/cycle-arena"
differing=$(compare -metric AE -fuzz "$colour_steps" "$work/linux.png" "$work/windows.png" null: \
    2>&1 || true)
[ "$differing" -le "$most_differing" ] ||
    fail "the frames differ in $differing pixels by more than $colour_steps (at most $most_differing)"
echo "the Windows window's still frame (${size/ /x}) matches the Linux one's within" \
    "$colour_steps a pixel ($differing pixels beyond); F1 ended both with status 0"
