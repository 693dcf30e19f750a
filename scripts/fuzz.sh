#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz and runs each for a bounded
# time (FUZZ_SECONDS, 60 by default), seeded with the images and sounds make-assets writes.
# Any crash, sanitizer report or broken check fails; the input that did it is kept in
# build-fuzz/artifacts/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-fuzz"
seconds=${FUZZ_SECONDS:-60}

# The distribution's clang (Debian's clang package), else the newest versioned one installed.
clangxx=$(command -v clang++ || compgen -c clang++- | sort -t- -k2 -n | tail -1 || true)
[ -n "$clangxx" ] || { echo "fuzz: needs clang (Debian's clang package)" >&2; exit 2; }
clang=${clangxx/clang++/clang}

CC=$clang CXX=$clangxx cmake -S "$top/fuzz" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$out" -j "$(nproc)"

# Seeds: the game's own files, written afresh by make-assets from the normal build.
assets="$out/assets"
mkdir -p "$assets" "$out/artifacts"
"$top/build/make-assets" "$assets" > /dev/null

run() {
    local target=$1 pattern=$2
    local corpus="$out/corpus/$target"
    mkdir -p "$corpus"
    cp -n "$assets"/$pattern "$corpus"/ 2>/dev/null || true
    echo "== $target: $seconds s =="
    LSAN_OPTIONS="suppressions=$top/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
      "$out/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -artifact_prefix="$out/artifacts/$target-" "$corpus" 2> "$out/$target.log" ||
      { tail -60 "$out/$target.log"; echo "$target found a fault"; return 1; }
    grep -E '^(#[0-9]+\s+DONE|stat::number_of_executed_units|stat::new_units_added)' "$out/$target.log"
    echo "corpus: $(find "$corpus" -type f | wc -l) files, $(du -sk "$corpus" | cut -f1) KiB"
}

run bmp_reader_fuzz '*.bmp'
run texture_fuzz '*.bmp'
run wav_loader_fuzz '*.WAV'
# The replay readers start from a short recorded replay, a short online one and the golden
# scenarios.
cp "$top"/fuzz/seeds/*.jsonl "$top"/tests/sim/golden/*.jsonl "$assets"/
run replay_reader_fuzz '*.jsonl'
run online_replay_reader_fuzz '*.jsonl'
# The settings reader starts from a full settings file.
cp "$top"/fuzz/seeds/*.json "$assets"/
run settings_reader_fuzz '*.json'

# The packet reader starts from a Hello, an Inputs packet of one input, the same at the largest
# step a packet may name (2^40) and the last packet number, one of three runs (five turns, a look
# with a camera choice, 26 idle steps) and a state hash.
packets="$out/corpus/packet_reader_fuzz"
mkdir -p "$packets"
printf '\x01\x01\x00\xef\xcd\xab\x89\x67\x45\x23\x01' > "$packets/hello"
printf '\x10\x06\x80\x18\x04\x07\x00\x20\x03\x00\x00\x80\x3f' > "$packets/inputs"
printf '\x10\x06\x80\x18\x80\x80\x80\x80\x80\x20\xff\xff\x20\x03\x00\x00\x80\x3f' > "$packets/inputs-last-step"
printf '\x10\x06\xff\x0b\x28\x2c\x01\x04\x01\x60\x10\x00\x00\x20\xc0\x00\x00\x80\x3e\x19\x00' > "$packets/input-runs"
printf '\x04\x77\x04\0\0\0\0\0\0\x10\x32\x54\x76\x98\xba\xdc\xfe' > "$packets/state-hash"
run packet_reader_fuzz 'none'

# The beacon reader starts from a host's beacon: port 28760, 5 points, named "arena".
beacons="$out/corpus/beacon_reader_fuzz"
mkdir -p "$beacons"
printf 'CAGB\x01\x02\x00\x58\x70\x05\x00\x05arena' > "$beacons/beacon"
run beacon_reader_fuzz 'none'

# The relay's reader starts from a server's 401 asking for credentials, a Data indication from a
# peer and ChannelData.
stun="$out/corpus/stun_reader_fuzz"
mkdir -p "$stun"
printf '\x01\x13\x00\x18\x21\x12\xa4\x42\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x00\x09\x00\x04\x00\x00\x04\x01\x00\x14\x00\x04test\x00\x15\x00\x04abcd' > "$stun/unauthorized"
printf '\x00\x17\x00\x14\x21\x12\xa4\x42\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x00\x12\x00\x08\x00\x01\xe1\x1a\x45\x52\xa4\x43\x00\x13\x00\x04ping' > "$stun/data-indication"
printf '\x40\x00\x00\x04ping' > "$stun/channel-data"
run stun_reader_fuzz 'none'

# The STUN Binding answer reader starts from a Binding success answer with an XOR-MAPPED-ADDRESS
# (172.32.0.1:28760) and a SOFTWARE attribute.
stun="$out/corpus/stun_binding_fuzz"
mkdir -p "$stun"
printf '\x01\x01\x00\x14\x21\x12\xa4\x42\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x80\x22\x00\x03abc\x00\x00\x20\x00\x08\x00\x01\x51\x4a\x8d\x32\xa4\x43' > "$stun/answer"
run stun_binding_fuzz 'none'
