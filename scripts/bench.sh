#!/usr/bin/env bash
# Builds cycle-arena in Release into build-bench/ and runs every benchmark from there: the frame
# and mixer benchmarks (arena-bench), the allocations and start-up of the game's own shell
# (arena-shell-bench), the computer players' decision per frame (arena-computer-bench) and their
# 200-match tournament (arena-duel), a minute of the real game under Xvfb for its peak memory, the
# real window's frame rate against GLtron's when it is installed (bench/window_frames.sh), where a
# frame's CPU goes (bench/frame_breakdown.sh), the online runs over loopback and a lossy relay and
# a minute's video export (bench/video_export.sh), seeking in a run's replay (bench/run_seek.sh).
# Given the build folder of an earlier version (say, of main), its window and breakdown figures
# are measured too, as "before".
# Writes the results with the machine they were measured on to build-bench/RESULTS.md, or with
# --update-results to the committed bench/RESULTS.md; exits non-zero when a budget was missed.
# Usage: scripts/bench.sh [--update-results] [BEFORE_BUILD_DIR]
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"
results="$build/RESULTS.md"
before=""
for argument in "$@"; do
  case "$argument" in
    --update-results) results="$top/bench/RESULTS.md" ;;
    -*) echo "usage: bench.sh [--update-results] [BEFORE_BUILD_DIR]" >&2; exit 2 ;;
    *) before=$(cd "$argument" && pwd) || exit 2 ;;
  esac
done
play_seconds=60

mkdir -p "$build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null &&
  cmake --build "$build" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" ||
  { echo "bench: the build failed" >&2; exit 2; }
cd "$build" || exit 2

status=0
# Repetitions of the benchmarks interleaved at random: the full-trail budget is a ratio of two
# scenes, and timed one after the other a load spike on a shared machine lands on one of them.
./arena-bench --benchmark_enable_random_interleaving=true --results="$build/frames.md" || status=1
./arena-shell-bench --results="$build/shell.md" || status=1

# The computer players: their decision per frame at full trails, and the tournament of the
# skill ladder, its three pairings side by side.
./arena-computer-bench --results="$build/computer.md" || status=1
duel_matches=200
for pairing in hard:normal normal:easy easy:baseline; do
  ./arena-duel --matches "$duel_matches" "$pairing" > "$build/duel-$pairing.md" &
done
wait
{
  echo "## Computer players: the tournament"
  echo ""
  echo "\`arena-duel --matches $duel_matches\`: each pairing plays $duel_matches matches to 5 points headless, the"
  echo "first driver as player 1 in every other match, frames of 10 to 25 ms drawn from seed 1."
  echo "\`baseline\` turns only when a wall is within 100 units ahead, toward the longer free road."
  echo "Wins and losses are the first driver's; the interval is Wilson's at 95 %."
  echo ""
  head -2 "$build/duel-hard:normal.md"
  for pairing in hard:normal normal:easy easy:baseline; do tail -n +3 "$build/duel-$pairing.md"; done
  echo ""
} > "$build/duel.md"
# Each first driver must win at least 75 % of its matches: fields 3 and 4 are matches and wins.
if awk -F'|' '$3 + 0 > 0 && $4 / $3 < 0.75 { bad = 1 } END { exit bad }' "$build/duel.md"; then
  printf -- '- Budget met: every first driver won at least 75 %% of its matches\n\n' >> "$build/duel.md"
else
  printf -- '- **Budget missed**: a first driver won less than 75 %% of its matches\n\n' >> "$build/duel.md"
  status=1
fi

# Peak memory: the real game on a private X server, Esc to play, a minute of riding (the
# cycles run into the boundary and new rounds start by themselves), its VmHWM, then F1 to quit.
peak_memory() {
  if ! command -v Xvfb > /dev/null || ! command -v xdotool > /dev/null; then
    echo "Not measured: needs Xvfb and xdotool."
    return 1
  fi
  local number_file display="" xvfb
  number_file=$(mktemp)
  # -noreset: the server must not reset (and turn the game away) when a probe disconnects.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$number_file" 2> /dev/null &
  xvfb=$!
  for _ in $(seq 100); do
    display=$(cat "$number_file")
    [ -n "$display" ] && break
    sleep 0.1
  done
  rm -f "$number_file"
  [ -n "$display" ] || { kill "$xvfb"; echo "Not measured: Xvfb did not start."; return 1; }
  export DISPLAY=":$display"
  SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 ./cycle-arena > /dev/null 2>&1 &
  local game=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^EventLoop' | head -1)
  if [ -z "$window" ]; then
    kill "$game" "$xvfb"; echo "Not measured: the game's window did not appear."; return 1
  fi
  xdotool windowfocus --sync "$window" key Escape
  sleep "$play_seconds"
  local hwm rss
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$game/status")
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game/status")
  xdotool key --window "$window" F1
  timeout 10 tail --pid="$game" -f /dev/null || kill "$game"
  kill "$xvfb"; wait "$xvfb" 2> /dev/null
  echo "The real \`cycle-arena\` under Xvfb (GLX on llvmpipe, SDL's dummy audio driver): Esc,"
  echo "$play_seconds seconds of play, then F1. Read from /proc before quitting:"
  echo ""
  echo "- Peak resident memory (VmHWM): $((hwm / 1024)) MiB ($hwm KiB); resident at the end"
  echo "  (VmRSS): $((rss / 1024)) MiB ($rss KiB)."
}
memory=$(peak_memory)
"$top/bench/window_frames.sh" "$build" > "$build/window.md" || status=1
"$top/bench/frame_breakdown.sh" "$build" > "$build/breakdown.md"
{ "$top/bench/run_seek.sh" "$build" || status=1; echo ""; } > "$build/runseek.md"
video_status=0
{ echo "## Video export"; echo ""; "$top/bench/video_export.sh" "$build" || video_status=1; echo ""; } \
  > "$build/video.md"
[ "$video_status" -eq 0 ] || status=1
: > "$build/before.md"
if [ -n "$before" ]; then
  {
    echo "# Before: $before"
    echo ""
    PRESENT_COUNTER="$build/libpresent_counter.so" "$top/bench/window_frames.sh" "$before"
    "$top/bench/frame_breakdown.sh" "$before"
  } > "$build/before.md"
fi

# Online play: the three network runs of the online tests, one after the other so they do not
# share the machine, their numbers as a table.
online_play() {
  local runs="$build/online-runs.jsonl" run
  rm -f "$runs"
  for run in loopback delay-50ms-2pc-loss delay-150ms-5pc-loss; do
    python3 "$top/tests/online/online_runs.py" ./arena-net "$run" --results "$runs" > /dev/null ||
      echo "The $run run failed."
  done
  echo "Two \`arena-net\` machines on loopback, straight or through the online tests' UDP relay"
  echo "(50 ms ± 10 ms each way with 2 % loss; 150 ms each way with 5 % loss), 2400 steps of"
  echo "scripted play at 120 steps per second. Bytes are ENet's, headers included."
  echo ""
  python3 "$top/tests/online/online_runs.py" --table "$runs"
}
online=$(online_play)

mesa=$(grep -m1 '^OpenGL: ' "$build/frames.md" | sed 's/^OpenGL: //')
{
  echo "# Benchmark results"
  echo ""
  echo "Written by \`bash scripts/bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC') (Release build)."
  echo ""
  echo "## Machine"
  echo ""
  echo "- CPU: $(grep -m1 '^model name' /proc/cpuinfo | sed 's/^model name\s*:\s*//'), $(nproc) cores"
  echo "- Memory: $(awk '/^MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)"
  echo "- Load average when it started: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "- OpenGL: ${mesa:-unknown}"
  echo "- Kernel: $(uname -r)"
  echo ""
  cat "$build/frames.md" "$build/runseek.md" "$build/shell.md" "$build/computer.md" "$build/duel.md"
  echo "## Peak memory during a minute of play"
  echo ""
  echo "$memory"
  echo ""
  echo "## Online play"
  echo ""
  echo "$online"
  echo ""
  cat "$build/window.md" "$build/breakdown.md" "$build/video.md"
  if [ "$status" -eq 0 ]; then echo "Every budget was met."; else echo "**A budget was missed.**"; fi
  echo ""
  cat "$build/before.md"
} > "$results"
echo "bench: wrote $results"
exit "$status"
