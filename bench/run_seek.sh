#!/usr/bin/env bash
# Seeking in a watched run's replay: a 10-minute run of two computer players (60 passes a
# second, a pause in it) played by arena-sim, then 50 seeks to random passes, each the nearest
# kept snapshot restored and the passes from it played again (arena-sim --seeks, the snapshots
# and the keeper the window's timeline uses). Prints a Markdown section; exits 1 when the
# slowest seek is over the budget.
# Usage: bench/run_seek.sh BUILD_DIR
set -euo pipefail
build="$1"
budget_ms=300
minutes=10
passes=$((minutes * 60 * 60))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo '{"header": {"seats": ["hard", "normal"], "seed": 29}}'
  echo '{"message": {"key": 27}}'
  echo "{\"repeat\": $((passes / 2))}"
  echo '{"message": {"key": 27}}'
  echo '{"repeat": 600}'
  echo '{"message": {"key": 27}}'
  echo "{\"repeat\": $((passes / 2 - 602))}"
} > "$work/run.jsonl"
"$build/arena-sim" --seeks 50 < "$work/run.jsonl" > /dev/null 2> "$work/seeks.txt" || {
  cat "$work/seeks.txt" >&2
  echo "run_seek: a seek did not land on the state played from the start" >&2
  exit 1
}
python3 - "$work/seeks.txt" "$budget_ms" "$minutes" <<'PY'
import re, statistics, sys
text = open(sys.argv[1]).read()
seeks = [(int(t), int(f), float(ms)) for t, f, ms in
         re.findall(r"seek to pass (\d+) from (\d+): ([0-9.]+) ms", text)]
budget, minutes = float(sys.argv[2]), sys.argv[3]
times = [ms for _, _, ms in seeks]
played = sum(t - f for t, f, _ in seeks)
slowest = max(times)
print("### Seeking in a run's replay")
print("")
print("A %s-minute run of two computer players (Hard and Normal) at 60 passes a second, with a"
      % minutes)
print("pause, played by `arena-sim --seeks 50`: %d seeks to random passes, each the nearest"
      % len(seeks))
print("snapshot kept (every 240 passes) restored and the passes from it played again undrawn;")
print("every pass played again matched its first trace line.")
print("")
print("- Median seek: %.1f ms; passes played again: %.1f a millisecond"
      % (statistics.median(times), played / sum(times)))
status = "met" if slowest <= budget else "MISSED"
print("- Budget %s: seek anywhere in a %s-minute replay: %.1f ms (budget at most %.1f ms)"
      % (status, minutes, slowest, budget))
sys.exit(0 if slowest <= budget else 1)
PY
