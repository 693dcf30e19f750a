# Sourced by the window benchmarks: start_private_xvfb WORK_DIR starts an X server of their own,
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
