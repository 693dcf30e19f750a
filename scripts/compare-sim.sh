#!/usr/bin/env bash
# Runs two arena-sim binaries (say, one built before a change and one after) on every golden
# scenario, the hour of play and 50 generated scenarios, and fails on the first trace that
# differs by a single byte. A refactoring of the game logic must pass it.
# Usage: scripts/compare-sim.sh BEFORE/arena-sim AFTER/arena-sim [SCENARIO-GEN] [COUNT]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: compare-sim.sh BEFORE/arena-sim AFTER/arena-sim [scenario-gen] [count]"
before=$(realpath "${1:?$usage}")
after=$(realpath "${2:?$usage}")
generator=$(realpath "${3:-$(dirname "$after")/scenario-gen}")
count=${4:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scenarios=("$top"/tests/sim/golden/*.jsonl "$top"/tests/sim/scenarios/*.jsonl)
for seed in $(seq 1 "$count"); do
  "$generator" --seed "$((seed * 7919))" --seconds 120 > "$work/generated-$seed.jsonl" 2> /dev/null
  scenarios+=("$work/generated-$seed.jsonl")
done

failed=0
for scenario in "${scenarios[@]}"; do
  # Run where the game's files are, so both binaries see the same data.
  (cd "$(dirname "$after")" && "$before" < "$scenario" > "$work/before.trace" 2> "$work/before.err"; echo "$?" > "$work/before.rc") || true
  (cd "$(dirname "$after")" && "$after" < "$scenario" > "$work/after.trace" 2> "$work/after.err"; echo "$?" > "$work/after.rc") || true
  if ! cmp -s "$work/before.trace" "$work/after.trace" || ! cmp -s "$work/before.rc" "$work/after.rc" ||
     ! cmp -s "$work/before.err" "$work/after.err"; then
    echo "DIFFERS: $(basename "$scenario")"
    # Name the first passes and fields that moved when the build has golden-diff beside it.
    if [ -x "$(dirname "$after")/golden-diff" ]; then
      "$(dirname "$after")/golden-diff" "$work/before.trace" "$work/after.trace" | head -5 || true
    else
      cmp "$work/before.trace" "$work/after.trace" | head -1 || true
    fi
    failed=$((failed + 1))
  fi
done
echo "${#scenarios[@]} scenarios compared, $failed differ"
[ "$failed" -eq 0 ]
