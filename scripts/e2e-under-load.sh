#!/usr/bin/env bash
# Runs the whole e2e label RUNS times in a row (default 10), all cases side by side
# (ctest -j "$(nproc)"), with one busy process per core beside them (stress-ng --cpu): the
# end-to-end cases must hold on a machine busy with other builds. Each run's output goes to
# build/e2e-under-load-N.log; prints each run's result and the failures, and exits 1 if any run
# failed. The load stops when the runs end, however they end, and after an hour at the latest.
# Usage: scripts/e2e-under-load.sh [RUNS]   (after a build into build/)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
stress-ng --cpu "$(nproc)" --timeout 3600s > /dev/null 2>&1 &
stress=$!
trap 'kill "$stress" 2> /dev/null; wait "$stress" 2> /dev/null' EXIT
failures=0
for run in $(seq "$runs"); do
    log="$top/build/e2e-under-load-$run.log"
    start=$(date +%s)
    if ctest --test-dir "$top/build" -j "$(nproc)" -L e2e --output-on-failure > "$log" 2>&1; then
        result="passed"
    else
        result="FAILED: $(sed -n '/The following tests FAILED/,$p' "$log" | grep -c ' - ') cases"
        failures=$((failures + 1))
    fi
    echo "run $run: $result in $(($(date +%s) - start)) s, load average $(cut -d' ' -f1 /proc/loadavg)"
done
echo "e2e under load: $failures of $runs runs failed"
[ "$failures" -eq 0 ]
