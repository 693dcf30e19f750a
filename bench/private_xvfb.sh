# Sourced by the window benchmarks: open_bench_display (below) makes their work folder and
# server; start_private_xvfb WORK_DIR starts an X server of their own,
# as large as the largest window measured (-noreset keeps it up between the games), exports its
# DISPLAY and sets xvfb to its process id. Fails when the server does not come up in 10 s.
start_private_xvfb() {
  local number="$1/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3> "$number" 2> /dev/null &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    sleep 0.1
  done
  [ -s "$number" ] || return 1
  export DISPLAY=":$(cat "$number")"
}

# The window benchmarks' common start: with Xvfb and xdotool at hand, a work folder ($work) and
# a private server, both gone when the script exits; otherwise one line saying what is missing,
# and the script exits non-zero.
open_bench_display() {
  for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "Not measured: needs $tool."; exit 1; }
  done
  work=$(mktemp -d)
  xvfb=""
  trap '[ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null; rm -rf "$work"' EXIT
  start_private_xvfb "$work" || { echo "Not measured: Xvfb did not start."; exit 1; }
}
