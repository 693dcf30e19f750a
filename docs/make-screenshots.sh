#!/usr/bin/env bash
# Renders the game's screenshots from the scenarios in tests/simrender/scenarios with
# arena-sim --render; docs/third-person.png, docs/sky-cam.png and docs/crash.png are three of them.
# Usage: docs/make-screenshots.sh BUILD_FOLDER OUTPUT_FOLDER   (needs ImageMagick's convert)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot SCENARIO PASS: that pass of the scenario as OUTPUT_FOLDER/SCENARIO.png, 128 colours.
shot() {
    (cd "$build" && ./arena-sim --render "$work/$1" --render-passes "$2" \
        < "$top/tests/simrender/scenarios/$1.jsonl" > /dev/null)
    convert "$(printf '%s/%s/pass-%06d.png' "$work" "$1" "$2")" -colors 128 "PNG8:$out/$1.png"
}

shot third-person 305  # both players riding, each trail behind, the other's far ahead
shot first-person 181  # the rider's own front wheel below the horizon
shot sky-cam 200       # looking down from high behind: the trails' turns
shot crash 190         # player 1 hit its own trail: the explosion, player 2 scored
shot winner 900        # player 2 won the match at 3 points: the blinking winner sign
