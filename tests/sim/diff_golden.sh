#!/usr/bin/env bash
# Runs one scenario through arena-sim and diffs the trace against the golden one.
# Usage: diff_golden.sh ARENA_SIM SCENARIO GOLDEN_TRACE
set -u
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
"$1" < "$2" > "$actual"
status=$?
if [ $status -ne 0 ]; then
    echo "arena-sim exited with $status on $2"
    exit 1
fi
diff -u "$3" "$actual"
