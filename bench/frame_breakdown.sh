#!/usr/bin/env bash
# Where a drawn frame's CPU goes, by thread and by code: perf (Debian's linux-perf) samples
# arena-bench's round-start and full-trail frames (640 x 460, offscreen) and the real window at
# 640 x 480 and 1920 x 1080 on a private Xvfb, and sorts the samples into the game's thread
# (the game, the GL driver's state and vertex work, the kernel) and llvmpipe's worker threads
# (their compiled shader code, "[JIT]", and the driver's own rasterizer code: clears, tile
# setup). It also gives the game thread's CPU per frame with llvmpipe's workers turned off
# (LP_NUM_THREADS=0: every fragment on the game thread), which shows the pixel work alone.
# Prints a Markdown section. Usage: bench/frame_breakdown.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?usage: frame_breakdown.sh BUILD_DIR}" && pwd)
seconds=${BREAKDOWN_SECONDS:-5}
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null; rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 vblank_mode=0 SDL_AUDIODRIVER=dummy

if ! command -v perf > /dev/null || ! perf record -o "$work/probe" true > /dev/null 2>&1; then
  echo "Not measured: perf is missing or may not sample here."
  exit 1
fi

# Shares of the samples in perf data $1: the game thread's, split by code, and the workers'.
shares() {
  perf report -i "$1" --no-children --sort comm,dso -g none --percent-limit 0 2> /dev/null |
    awk '/^ *[0-9.]+%/ {
        share = $1 + 0; comm = $2; dso = $NF
        if (comm ~ /^llvmpipe/) { if ($0 ~ /\[JIT\]/) wjit += share; else wdrv += share }
        else if (dso ~ /kernel/) gk += share
        else if (dso ~ /swrast_dri|libgallium|libGLX|libGL/) gdrv += share
        else gown += share
      }
      END { printf "| %.0f %% | %.0f %% | %.0f %% | %.0f %% | %.0f %% |", gdrv, gown, gk, wjit, wdrv }'
}

# The median line of arena-bench's console output (microseconds) as "wall / CPU" milliseconds,
# or the CPU alone when $1 is "cpu".
median_ms() {
  awk -v only="${1:-}" '/_median/ {
    if (only == "cpu") printf "%.2f", $4 / 1000; else printf "%.2f / %.2f", $2 / 1000, $4 / 1000 }'
}

# arena-bench's scene $1 (round_start, trails_999): shares, and CPU per frame with and without
# llvmpipe's workers. Prints one table row.
bench_scene() {
  local scene=$1 threaded single
  (cd "$build" && SDL_VIDEODRIVER=offscreen perf record -q -F 1999 -o "$work/$scene.data" \
    ./arena-bench --results="$work/ignored.md" --benchmark_filter="drawn_frame/$scene/" \
    > /dev/null 2>&1)
  threaded=$(cd "$build" && SDL_VIDEODRIVER=offscreen ./arena-bench --results="$work/ignored.md" \
    --benchmark_filter="drawn_frame/$scene/" 2> /dev/null | median_ms)
  single=$(cd "$build" && SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=0 ./arena-bench \
    --results="$work/ignored.md" \
    --benchmark_filter="drawn_frame/$scene/" 2> /dev/null | median_ms cpu)
  echo "| arena-bench $scene, 640 x 460 $(shares "$work/$scene.data") $threaded | $single |"
}

# The real window at $1 x $2, riding: perf on the running game for a few seconds.
window_size() {
  local width=$1 height=$2 pid window
  (cd "$build" && exec ./cycle-arena) > /dev/null 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^EventLoop' | head -1)
  [ -n "$window" ] || { kill "$pid"; return; }
  xdotool windowsize --sync "$window" "$width" "$height" 2> /dev/null
  xdotool windowfocus --sync "$window" key Escape
  sleep 2
  perf record -q -F 1999 -p "$pid" -o "$work/window.data" -- sleep "$seconds" > /dev/null 2>&1
  xdotool key --window "$window" F1
  timeout 5 tail --pid="$pid" -f /dev/null || kill "$pid"
  echo "| real window, riding, $width x $height $(shares "$work/window.data") - | - |"
}

echo "## Where a frame's CPU goes"
echo ""
echo "perf samples (all threads, $seconds s or one benchmark run each), as shares of all"
echo "samples: on the game's thread the GL driver (swrast_dri: state, vertex shading, binning),"
echo "everything else the game thread runs (the game, libc, SDL), the kernel; on llvmpipe's"
echo "worker threads their compiled fragment code ([JIT]) and the driver's own code (clears, tile"
echo "work). Wall / game-thread CPU per frame from arena-bench; the last column is the game"
echo "thread's CPU per frame with the workers off (LP_NUM_THREADS=0), pixels included."
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)."
echo ""
echo "| frame | game thread: driver | game thread: rest | game thread: kernel | workers: [JIT] | workers: driver | ms wall / ms game-thread CPU | ms, no workers |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|"
[ -x "$build/arena-bench" ] && for scene in round_start trails_999; do bench_scene "$scene"; done
source "$(dirname "$0")/private_xvfb.sh"
if [ -x "$build/cycle-arena" ] && command -v Xvfb > /dev/null && command -v xdotool > /dev/null &&
   start_private_xvfb "$work"; then
  window_size 640 480
  window_size 1920 1080
fi
echo ""
