#!/usr/bin/env bash
# Rewrites every golden trace from the arena-sim binary in BUILD_DIR (default: build). Review
# the diff before committing: a golden trace is the game's expected behaviour.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sim="${1:-build}/arena-sim"
for scenario in "$here"/golden/*.jsonl; do
    "$sim" < "$scenario" > "${scenario%.jsonl}.trace"
done
