#!/usr/bin/env bash
# The real window's frame rate: cycle-arena (both views, riding) and, when it is installed,
# GLtron in its split screen, each in a window on one private Xvfb (GLX on Mesa's llvmpipe, no
# vsync), at 640 x 480 and 1920 x 1080, the games alternating within each of three rounds.
# Frames are counted by a preloaded counter of Mesa's presents (libpresent_counter.so), the same
# way for both games, and checked against cycle-arena's own caption; CPU time is the process's
# user and system time over the same seconds. Prints a Markdown section; exits non-zero when the
# game could not be measured.
# Usage: bench/window_frames.sh BUILD_DIR   (the folder of cycle-arena, its images and the counter)
# PRESENT_COUNTER=path/libpresent_counter.so measures a build that has no counter of its own.
set -uo pipefail
build=$(cd "${1:?usage: window_frames.sh BUILD_DIR}" && pwd)
seconds=${WINDOW_BENCH_SECONDS:-10}  # measured per game, size and round
warm_up=3                            # seconds of play before the count starts
rounds=3
sizes=("640 480" "1920 1080")
counter=${PRESENT_COUNTER:-$build/libpresent_counter.so}  # or another build's
gltron=/usr/games/gltron
gltron_config=/usr/share/games/gltron/scripts/config.lua
[ -x "$build/cycle-arena" ] && [ -f "$counter" ] ||
  { echo "Not measured: needs cycle-arena and libpresent_counter.so in $build."; exit 1; }

# One server for every run of both games.
source "$(dirname "$0")/private_xvfb.sh"
open_bench_display
export LIBGL_ALWAYS_SOFTWARE=1 vblank_mode=0 SDL_AUDIODRIVER=dummy

# GLtron reads its settings from its own scripts; a private copy with the split screen, the size
# and four computer players is mounted over them in a mount namespace of the run alone.
gltron_usable=false
if [ -x "$gltron" ] && [ -f "$gltron_config" ] && command -v unshare > /dev/null &&
   unshare --mount true 2> /dev/null; then
  gltron_usable=true
fi

# user + system clock ticks of process $1
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
count_of() { tr -d ' \n' < "$1" 2> /dev/null || echo 0; }

# Measures the running process $1 presenting into count file $2: prints "fps ms_cpu_per_frame".
measure() {
  local pid=$1 count_file=$2 f0 f1 c0 c1 t0 t1
  sleep "$warm_up"
  f0=$(count_of "$count_file"); c0=$(cpu_ticks "$pid"); t0=$(date +%s.%N)
  sleep "$seconds"
  f1=$(count_of "$count_file"); c1=$(cpu_ticks "$pid"); t1=$(date +%s.%N)
  awk -v f="$((f1 - f0))" -v c="$((c1 - c0))" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { if (f <= 0) { print "0 0"; exit } printf "%.1f %.2f\n", f / (t1 - t0), 1000 * c / hz / f }'
}

# Stops process $1 (and waits for it), with F1 to window $2 first when given.
stop() {
  [ -n "${2:-}" ] && xdotool key --window "$2" F1 2> /dev/null
  timeout 5 tail --pid="$1" -f /dev/null 2> /dev/null || kill "$1" 2> /dev/null
  wait "$1" 2> /dev/null
}

# cycle-arena at $1 x $2: Esc to ride, the window sized, then counted. Prints "fps cpu caption".
run_arena() {
  local width=$1 height=$2 count_file="$work/arena.count" pid window result caption
  rm -f "$count_file"
  (cd "$build" && PRESENT_COUNT_FILE="$count_file" LD_PRELOAD="$counter" exec ./cycle-arena) \
    > /dev/null 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^EventLoop' | head -1)
  [ -n "$window" ] || { kill "$pid"; echo "0 0 none"; return; }
  xdotool windowsize --sync "$window" "$width" "$height" 2> /dev/null
  xdotool windowfocus --sync "$window" key Escape
  result=$(measure "$pid" "$count_file")
  caption=$(xdotool getwindowname "$window" | sed 's/^EventLoop - //; s/ FPS$//')
  stop "$pid" "$window"
  echo "$result $caption"
}

# GLtron at $1 x $2 in its split screen, four computer players at normal speed (its fast finish,
# which speeds a round up once no human rides, is off). Return leaves the title, Return starts
# the game, which starts paused: space lets it run.
run_gltron() {
  local width=$1 height=$2 count_file="$work/gltron.count" config="$work/config.lua" pid window
  sed -e "s/^settings.display_type = .*/settings.display_type = 1/" \
      -e "s/^settings.width = .*/settings.width = $width/" \
      -e "s/^settings.height = .*/settings.height = $height/" \
      -e "s/^settings.ai_player1 = .*/settings.ai_player1 = 1/" \
      -e "s/^settings.ai_player2 = .*/settings.ai_player2 = 1/" \
      -e "s/^settings.fast_finish = .*/settings.fast_finish = 0/" \
      -e "s/^settings.playMusic = .*/settings.playMusic = 0/" \
      -e "s/^settings.playEffects = .*/settings.playEffects = 0/" "$gltron_config" > "$config"
  mkdir -p "$work/home"
  rm -f "$count_file" "$work/home/.gltronrc"
  HOME="$work/home" PRESENT_COUNT_FILE="$count_file" LD_PRELOAD="$counter" \
    unshare --mount --propagation private -- sh -c \
    'mount --bind "$1" "$2" && exec "$3" -s -i' sh "$config" "$gltron_config" "$gltron" \
    > /dev/null 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^GLtron' | head -1)
  [ -n "$window" ] || { kill "$pid"; echo "0 0"; return; }
  sleep 2
  xdotool windowfocus --sync "$window" key Return
  sleep 1
  xdotool key Return
  sleep 1
  xdotool key space
  measure "$pid" "$count_file"
  kill "$pid" 2> /dev/null
  stop "$pid"
}

echo "## The real window against GLtron"
echo ""
echo "Each game in a window on one Xvfb (GLX on llvmpipe, vsync off, SDL's dummy audio driver),"
echo "$warm_up s of play and then $seconds s counted, the games alternating within each of $rounds"
echo "rounds. Frames are Mesa's presents counted in the process (a preloaded counter of"
echo "XShmPutImage/XPutImage, the same for both games); cycle-arena's caption is its own count."
echo "CPU is the process's user + system time per frame, every thread. cycle-arena rides with"
echo "both players in third person (Esc, no input: the cycles ride into the wall and new rounds"
echo "follow); GLtron shows its split screen with four computer players."
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)."
echo ""
if ! $gltron_usable; then
  echo "GLtron is not installed (or no mount namespace can be made): cycle-arena alone."
  echo ""
fi
echo "| round | size | cycle-arena fps | its caption | ms CPU per frame | GLtron fps | ms CPU per frame | ratio |"
echo "|---:|---|---:|---:|---:|---:|---:|---:|"
status=0
for round in $(seq "$rounds"); do
  for size in "${sizes[@]}"; do
    read -r width height <<< "$size"
    read -r a_fps a_cpu a_caption <<< "$(run_arena "$width" "$height")"
    [ "${a_fps%.*}" -gt 0 ] || status=1
    g_fps=- g_cpu=- ratio=-
    if $gltron_usable; then
      read -r g_fps g_cpu <<< "$(run_gltron "$width" "$height")"
      ratio=$(awk -v a="$a_fps" -v g="$g_fps" 'BEGIN { if (g > 0) printf "%.2f", a / g; else print "-" }')
      echo "$width $ratio" >> "$work/ratios"
    fi
    echo "| $round | $width x $height | $a_fps | $a_caption | $a_cpu | $g_fps | $g_cpu | $ratio |"
  done
done
echo ""
if [ -s "$work/ratios" ]; then
  for size in "${sizes[@]}"; do
    read -r width height <<< "$size"
    awk -v w="$width" '$1 == w && $2 != "-" { print $2 }' "$work/ratios" | sort -g |
      awk -v w="$width" -v h="$height" '{ r[++n] = $1 }
        END { if (n > 0) printf "- %s x %s: frame-rate ratio to GLtron %.2f (median of %d rounds; %.2f to %.2f).\n", w, h, r[int((n + 1) / 2)], n, r[1], r[n] }'
  done
  echo ""
fi
exit "$status"
