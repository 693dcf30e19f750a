#!/bin/bash
# arena-duel's worker processes share a pairing's matches without changing them: the same seed
# gives the same wins, losses, draws and game time with one worker as with three.
set -euo pipefail
duel="$1"
table() {
    "$duel" --matches 3 --seed 5 --jobs "$1" wall:region wall:territory | cut -d'|' -f1-8
}
one=$(table 1)
three=$(table 3)
echo "$one"
grep -q "wall against region" <<<"$one"
grep -q "wall against territory" <<<"$one"
if [ "$one" != "$three" ]; then
    echo "with three workers:" >&2
    echo "$three" >&2
    exit 1
fi
