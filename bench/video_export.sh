#!/usr/bin/env bash
# The video export's time: a minute of two computer players (3600 passes of 1/60 s), and a
# minute of an online match (7200 steps, the host's replay of two arena-net machines over
# loopback), exported at 1280 x 720 as WebM and as MP4 by `cycle-arena --export-video`, on
# Mesa's llvmpipe. Prints a Markdown table (wall and CPU time, the file's size); exits non-zero
# when an export fails or takes longer than the budget.
# Usage: bench/video_export.sh BUILD_DIR   (the folder of cycle-arena, arena-export, arena-net and
# the images)
set -uo pipefail
budget_seconds=120
build=$(cd "$1" && pwd) || exit 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
replay="$work/minute.jsonl"
{
  echo '{"header": {"seats": ["normal", "normal"]}}'
  echo '{"message": {"key": 27}}'
  echo '{"repeat": 3599}'
} > "$replay"

# The online minute: recorded as it is played, so this takes a minute of its own.
online="$work/online.jsonl"
port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$build/arena-net" --host "$port" --bind 127.0.0.1 --steps 7200 --record "$online" \
  --timeout 120 2> "$work/host.log" &
host=$!
"$build/arena-net" --join "127.0.0.1:$port" --steps 7200 --timeout 120 2> "$work/join.log"
wait "$host"

echo "A minute of play (two \`normal\` computer players, 3600 passes of 1/60 s; an online match"
echo "of 7200 steps) exported at 1280 x 720, 60 frames a second with its sound, by"
echo "\`cycle-arena --export-video\` (Mesa's llvmpipe, the encoder on a thread of its own); load"
echo "average $(cut -d' ' -f1-3 /proc/loadavg) when it started."
echo ""
echo "| replay | format | wall time (s) | CPU time (s) | file (MiB) | budget |"
echo "|---|---|---:|---:|---:|---|"
status=0
for job in run:webm run:mp4 online:webm online:mp4; do
  kind=${job%%:*}
  format=${job##*:}
  replay="$work/minute.jsonl"
  [ "$kind" = online ] && replay="$online"
  video="$work/$kind.$format"
  # The shell's own timer: wall, user and system seconds of the export (its children included).
  TIMEFORMAT='%R %U %S'
  { time (cd "$build" && SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 \
      ./cycle-arena --export-video "$replay" "$video" 2> "$work/$kind.$format.log"); } 2> "$work/time"
  exported=$?
  read -r wall user system < "$work/time"
  cpu=$(echo "$user + $system" | bc -l)
  if [ "$exported" -ne 0 ]; then
    echo "| $kind | $format | failed: $(tail -1 "$work/$kind.$format.log") | | | |"
    status=1
    continue
  fi
  size=$(stat -c %s "$video")
  verdict="met (≤ $budget_seconds s)"
  if (( $(echo "$wall > $budget_seconds" | bc -l) )); then verdict="**missed** (> $budget_seconds s)"; status=1; fi
  printf '| %s | %s | %.1f | %.1f | %.1f | %s |\n' "$kind" "$format" "$wall" "$cpu" \
    "$(echo "$size / 1048576" | bc -l)" "$verdict"
done
exit "$status"
