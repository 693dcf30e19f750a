#!/usr/bin/env bash
# One check of arena-sim --render: simrender_check.sh CASE ARENA_SIM SCENARIO_DIR WORK_DIR, run
# in the folder that holds the game's images (CASE trace_unchanged:NAME checks scenarios/NAME).
# Prints what differs and fails on the first fault.
set -u
case=$1 sim=$2 scenarios=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

# The trace of SCENARIO without and with --render must be the same bytes.
same_trace() {
    local scenario=$1; shift
    "$sim" < "$scenarios/$scenario" > "$work/plain.jsonl" || fail "plain run of $scenario"
    "$sim" --render "$work/images" "$@" < "$scenarios/$scenario" > "$work/rendered.jsonl" \
        || fail "rendered run of $scenario"
    if ! cmp -s "$work/plain.jsonl" "$work/rendered.jsonl"; then
        diff "$work/plain.jsonl" "$work/rendered.jsonl" | head -c 2000
        fail "the trace of $scenario changes with --render"
    fi
}

# Width and height of a PNG file, "W H".
size_of() { identify -format '%w %h' "$1"; }

# Mean brightness (0..1) of a square of side 40 at (x, y) from the image's top left.
brightness_at() { convert "$1" -crop "40x40+$2+$3" -resize 1x1 -format '%[fx:mean]' info:; }

case $case in
trace_unchanged:*)
    # Every 60th pass written: the images have the client size, one per chosen pass.
    scenario=${case#trace_unchanged:}
    same_trace "$scenario.jsonl" --render-every 60
    case $scenario in
    crash) grep -q '"crashed": true' "$work/plain.jsonl" || fail "the scenario has no crash" ;;
    winner) grep -q '"hasWon": true' "$work/plain.jsonl" || fail "the scenario has no winner" ;;
    esac
    passes=$(grep -c '"pass"' "$work/plain.jsonl")
    expected=$(( (passes + 59) / 60 ))
    written=$(ls "$work/images" | wc -l)
    [ "$written" -eq "$expected" ] || fail "$written images for $passes passes, every 60th: $expected"
    if [ "$scenario" != resize ]; then
        for p in $(seq 0 60 $(( passes - 1 ))); do
            image=$(printf '%s/images/pass-%06d.png' "$work" "$p")
            [ -f "$image" ] || fail "no image of pass $p"
            [ "$(size_of "$image")" = "640 460" ] || fail "pass $p: $(size_of "$image"), not 640 460"
        done
    fi
    ;;
images_follow_resize)
    # The client grows from 640 x 460 to 800 x 600 in pass 30.
    same_trace resize.jsonl --render-passes 29,30,60
    [ "$(size_of "$work/images/pass-000029.png")" = "640 460" ] || fail "pass 29 not 640 x 460"
    [ "$(size_of "$work/images/pass-000060.png")" = "800 600" ] || fail "pass 60 not 800 x 600"
    # The lower view's floor reaches the grown corner: the surface grew with the client.
    corner=$(brightness_at "$work/images/pass-000060.png" 760 560)
    awk -v b="$corner" 'BEGIN { exit !(b > 0.05) }' || fail "the grown corner is dark ($corner)"
    ;;
command_line)
    # arguments | exit status
    while IFS='|' read -r arguments expected; do
        # shellcheck disable=SC2086
        "$sim" $arguments < /dev/null > /dev/null 2> "$work/stderr"
        status=$?
        [ "$status" -eq "$expected" ] || fail "arena-sim $arguments: exit $status, not $expected"
    done <<TABLE
--help|0
--render-every 3|2
--render-passes 1,2|2
--render|2
--render $work/d --render-every 0|2
--render $work/d --render-passes 1,,2|2
--render $work/d --render-passes -1|2
--render $work/d --frames 3|2
TABLE
    ;;
huge_frames)
    # Frames the format allows but no machine makes (a billion seconds at one tick a second, one
    # of 2^63-1 ticks): the game, its explosions and the won match draw them like any other.
    while read -r scenario; do
        printf '%b' "$scenario" > "$work/huge.jsonl"
        "$sim" < "$work/huge.jsonl" > "$work/plain.jsonl" || fail "plain run of $scenario"
        "$sim" --render "$work/images" --render-every 7 < "$work/huge.jsonl" \
            > "$work/rendered.jsonl" || fail "rendered run of $scenario"
        cmp -s "$work/plain.jsonl" "$work/rendered.jsonl" || fail "$scenario: trace changes"
        grep -q '"crashed": true' "$work/plain.jsonl" || fail "$scenario: no crash to draw"
    done <<'TABLE'
{"header": {"counterFrequency": 1}}\n{"message": {"key": 27}, "ticks": 0}\n{"ticks": 1000000000, "repeat": 300}\n
{"message": {"key": 27}, "ticks": 0}\n{"ticks": 9223372036854775807}\n{"ticks": 0, "repeat": 50}\n
TABLE
    ;;
oversized_surface)
    # A client size the format allows but no surface can hold, at start-up or by a resize: exit 1
    # with one line, the passes before it whole, and every image the size of its surface.
    # passes before | scenario
    while IFS='|' read -r before scenario; do
        rm -rf "$work/images"
        printf '%b' "$scenario" | "$sim" --render "$work/images" > "$work/trace.jsonl" \
            2> "$work/stderr"
        status=$?
        [ "$status" -eq 1 ] || fail "$scenario: exit $status, not 1"
        [ "$(wc -l < "$work/stderr")" -eq 1 ] || fail "$scenario: not one line: $(cat "$work/stderr")"
        grep -q 'arena-sim: --render: cannot make a surface of' "$work/stderr" ||
            fail "$scenario: $(cat "$work/stderr")"
        [ "$(wc -l < "$work/trace.jsonl")" -eq "$before" ] || fail "$scenario: not $before passes"
        ! grep -q '"end"\|"exit"' "$work/trace.jsonl" || fail "$scenario: a closing object"
        for image in "$work"/images/*.png; do
            [ -f "$image" ] || continue
            [ "$(size_of "$image")" = "640 460" ] || fail "$scenario: $image is $(size_of "$image")"
        done
    done <<'TABLE'
0|{"header": {"clientSize": [16385, 4]}}\n{}\n
0|{"header": {"clientSize": [65535, 65535]}}\n{}\n
2|{}\n{}\n{"message": {"size": [16385, 4]}}\n{}\n
1|{}\n{"message": {"size": [65535, 65535]}, "repeat": 3}\n
TABLE
    ;;
unwritable_folder)
    touch "$work/file"
    "$sim" --render "$work/file" < "$scenarios/crash.jsonl" > "$work/trace.jsonl" 2> "$work/stderr"
    status=$?
    [ "$status" -eq 1 ] || fail "a file as the image folder: exit $status, not 1"
    grep -q 'cannot make the folder' "$work/stderr" || fail "no message: $(cat "$work/stderr")"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
echo "ok: $case"
