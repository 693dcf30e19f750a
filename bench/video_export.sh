#!/usr/bin/env bash
# The video export's time: a minute of two computer players (3600 passes of 1/60 s) exported at
# 1280 x 720 as WebM and as MP4 by `cycle-arena --export-video`, on Mesa's llvmpipe. Prints a
# Markdown table (wall and CPU time, the file's size); exits non-zero when an export fails or
# takes longer than the budget.
# Usage: bench/video_export.sh BUILD_DIR   (the folder of cycle-arena, arena-export and the images)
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

echo "A minute of play (two \`normal\` computer players, 3600 passes of 1/60 s) exported at"
echo "1280 x 720, 60 frames a second with its sound, by \`cycle-arena --export-video\` (Mesa's"
echo "llvmpipe, the encoder on a thread of its own); load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "when it started."
echo ""
echo "| format | wall time (s) | CPU time (s) | file (MiB) | budget |"
echo "|---|---:|---:|---:|---|"
status=0
for format in webm mp4; do
  video="$work/minute.$format"
  # The shell's own timer: wall, user and system seconds of the export (its children included).
  TIMEFORMAT='%R %U %S'
  { time (cd "$build" && SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 \
      ./cycle-arena --export-video "$replay" "$video" 2> "$work/$format.log"); } 2> "$work/time"
  exported=$?
  read -r wall user system < "$work/time"
  cpu=$(echo "$user + $system" | bc -l)
  if [ "$exported" -ne 0 ]; then
    echo "| $format | failed: $(tail -1 "$work/$format.log") | | | |"
    status=1
    continue
  fi
  size=$(stat -c %s "$video")
  verdict="met (≤ $budget_seconds s)"
  if (( $(echo "$wall > $budget_seconds" | bc -l) )); then verdict="**missed** (> $budget_seconds s)"; status=1; fi
  printf '| %s | %.1f | %.1f | %.1f | %s |\n' "$format" "$wall" "$cpu" \
    "$(echo "$size / 1048576" | bc -l)" "$verdict"
done
exit "$status"
