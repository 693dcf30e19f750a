#!/usr/bin/env bash
# The CPU a paused game takes: cycle-arena started and left paused (as it starts) in a window on a
# private Xvfb, at 640 x 480 and 1100 x 800, vsync as shipped; its user and system time over the
# measured seconds, as a share of one core. Given two builds, each is measured in turn (the
# before and the after of a change). Prints a Markdown table; exits non-zero when a game could
# not be measured.
# Usage: bench/paused_cpu.sh BUILD_DIR [BUILD_DIR...]   (folders of cycle-arena and its images)
set -uo pipefail
seconds=${PAUSED_BENCH_SECONDS:-10}  # measured per build and size
warm_up=2                            # seconds after the window appears before the count starts
sizes=("640 480" "1100 800")
# shellcheck source=bench/private_xvfb.sh
source "$(dirname "$0")/private_xvfb.sh"
open_bench_display

# CPU seconds (user + system) of process $1 so far.
cpu_seconds() {
  awk -v tick="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); print ($12 + $13) / tick }' "/proc/$1/stat"
}

echo "| build | window | paused CPU (share of one core) |"
echo "|---|---|---|"
for build in "$@"; do
  build=$(cd "$build" && pwd)
  for size in "${sizes[@]}"; do
    read -r width height <<< "$size"
    config="$work/config-$RANDOM"
    mkdir -p "$config/cycle-arena"
    printf '{"window": {"x": 0, "y": 0, "width": %d, "height": %d, "fullscreen": false}}\n' \
      "$width" "$height" > "$config/cycle-arena/settings.json"
    (cd "$build" && XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
      exec ./cycle-arena --no-record) > /dev/null 2>&1 &
    game=$!
    window=""
    for _ in $(seq 200); do
      window=$(xdotool search --onlyvisible --name '^EventLoop' 2> /dev/null | head -1)
      [ -n "$window" ] && break
      sleep 0.1
    done
    if [ -z "$window" ]; then
      echo "Not measured: no window from $build."
      kill "$game" 2> /dev/null
      exit 1
    fi
    sleep "$warm_up"
    before=$(cpu_seconds "$game")
    sleep "$seconds"
    after=$(cpu_seconds "$game")
    kill "$game" 2> /dev/null
    wait "$game" 2> /dev/null
    awk -v b="$before" -v a="$after" -v s="$seconds" -v build="$build" -v w="$width" -v h="$height" \
      'BEGIN { printf "| %s | %d x %d | %.1f %% |\n", build, w, h, 100 * (a - b) / s }'
  done
done
