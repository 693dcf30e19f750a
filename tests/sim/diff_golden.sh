#!/usr/bin/env bash
# Runs one scenario through arena-sim and compares the trace with the golden one: field by field
# first, naming each pass and field that changed, then byte for byte.
# Usage: diff_golden.sh ARENA_SIM GOLDEN_DIFF SCENARIO GOLDEN_TRACE
set -u
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
"$1" < "$3" > "$actual"
status=$?
if [ $status -ne 0 ]; then
    echo "arena-sim exited with $status on $3"
    exit 1
fi
"$2" "$4" "$actual" || exit 1
if ! cmp -s "$4" "$actual"; then
    echo "the trace differs from $4 in its bytes"
    exit 1
fi
