#!/usr/bin/env python3
"""Watchers of a match two arena-net machines play on this machine. Each watcher is an arena-net
--watch of the host: it must write the very final states the players write for every step it
watched, and record a replay whose steps are the players'. One watches from the start, one joins
mid-match (the host sends it the match from step 0), one leaves early; a ninth watcher is told
the game is full; a watcher that sends damaged packets and lies is cut off; none of them changes
the players' match. Each watcher's own traffic, all of it with the host, is what it adds to the
host's: at most WATCHER_BYTES_PER_SECOND.

usage: watch_runs.py ARENA_NET CASE [--results FILE]
"""
import argparse
import json
import os
import random
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from online_runs import (LOOPBACK, STEPS_PER_SECOND, SPARE_SECONDS, Relay, arena_net,  # noqa: E402
                         free_port, play_replay, played_alike, read_trace)

# What one watcher may add to the host's traffic, both ways, ENet's headers included.
WATCHER_BYTES_PER_SECOND = 2048
# Seconds into the match at which the late watcher joins.
LATE_AFTER = 6
# The step at which the early leaver goes.
LEAVES_AT = 300

# name: the match's steps, and its watchers, each (name, seconds after the joiner it starts,
# the steps it watches or None for the whole match, the relay it watches through or None,
# damaged packets it sends).
CASES = {
    "watch-loopback": dict(steps=2400, watchers=[
        ("first", 0, None, None, 0),
        ("late", LATE_AFTER, None, None, 0),
        ("leaver", 0, LEAVES_AT, None, 0)]),
    "watch-150ms-5pc-loss": dict(steps=2400, watchers=[
        ("far", 0, None, (150, 0, 0.05, 0.0), 0)]),
    "watch-ninth-refused": dict(steps=1800, watchers=[
        (f"w{i}", 0, None, None, 0) for i in range(8)]),
    "watch-hostile": dict(steps=1800, watchers=[
        ("good", 0, None, None, 0),
        ("hostile", 0, None, None, 40)]),
}


def stray_datagrams(port):
    """Random datagrams at the host's port, as a flood from a stranger would send them."""
    rng = random.Random(11)
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        for _ in range(2000):
            s.sendto(bytes(rng.randrange(256) for _ in range(rng.randrange(1, 200))),
                     (LOOPBACK, port))


# How long eight watchers may take to be given their first steps.
SEATED_SECONDS = 30


def step_lines(path):
    """A replay's step lines: between the header (player, date) and the summary (why it ended)."""
    return read_trace(path)[1:-1] if os.path.exists(path) else None


def run_case(binary, name, results):
    case = CASES[name]
    steps = case["steps"]
    failures, rows = [], []
    with tempfile.TemporaryDirectory() as out:
        port = free_port()
        host, host_files = arena_net(binary, ["--host", str(port), "--bind", LOOPBACK], out,
                                     "host", steps)
        time.sleep(0.2)
        joiner, join_files = arena_net(binary, ["--join", f"{LOOPBACK}:{port}"], out, "join",
                                       steps)
        started = time.monotonic()
        pending = sorted(case["watchers"], key=lambda w: w[1])
        watchers, relays = [], []
        while pending:
            who, after, watched, relay, garbage = pending[0]
            if time.monotonic() - started < after:
                time.sleep(0.05)
                continue
            pending.pop(0)
            watch_port = port
            if relay:
                relays.append(Relay(port, *relay, seed=2))
                relays[-1].start()
                watch_port = relays[-1].port
            args = ["--watch", f"{LOOPBACK}:{watch_port}"]
            if garbage:
                args += ["--send-garbage", str(garbage)]
            process, files = arena_net(binary, args, out, who, watched or steps)
            watchers.append((who, watched, garbage, process, files))
        ninth = None
        if name == "watch-ninth-refused":
            # Once the eight are in (each has been given steps: its trace has begun), a ninth is
            # turned away with the game's own words.
            deadline = time.monotonic() + SEATED_SECONDS
            while not all(os.path.exists(files["trace"]) and os.path.getsize(files["trace"]) > 0
                          for *_, files in watchers):
                if time.monotonic() > deadline:
                    failures.append(f"the eight watchers were not all watching within "
                                    f"{SEATED_SECONDS} s")
                    break
                time.sleep(0.05)
            ninth = subprocess.run([binary, "--watch", f"{LOOPBACK}:{port}", "--timeout", "20"],
                                   capture_output=True, text=True, timeout=40)
        if name == "watch-hostile":
            stray_datagrams(port)
        limit = steps / STEPS_PER_SECOND + SPARE_SECONDS + 15
        codes = [p.wait(timeout=limit) for p in (host, joiner)]
        watcher_codes = [w[3].wait(timeout=limit) for w in watchers]
        for relay in relays:
            relay.stop()
        errors = [open(f["err"]).read().strip() for f in (host_files, join_files)]
        traces = [read_trace(f["trace"]) for f in (host_files, join_files)]
        failures += played_alike(codes, errors, traces, steps)
        host_stats = json.load(open(host_files["stats"])) if os.path.exists(
            host_files["stats"]) else {}
        host_steps = step_lines(host_files["replay"])
        if step_lines(join_files["replay"]) != host_steps:
            failures.append("the two players' replays hold different steps")
        for (who, watched, garbage, _, files), code in zip(watchers, watcher_codes):
            err = open(files["err"]).read().strip()
            stats = json.load(open(files["stats"])) if os.path.exists(files["stats"]) else {}
            if garbage:
                # Cut off without a word: it sees its host fall silent.
                if code != 1 or "connection to the host was lost" not in err:
                    failures.append(f"the {who} watcher went on: {code} {err!r}")
                continue
            trace = read_trace(files["trace"])
            wanted = watched or steps
            if code != 0:
                failures.append(f"the {who} watcher ended with {code}: {err!r}")
            if len(trace) != wanted or trace != traces[0][:wanted]:
                failures.append(f"the {who} watcher's {len(trace)} steps are not the players' "
                                f"first {wanted}")
            lines = step_lines(files["replay"])
            if watched is None and lines != host_steps:
                failures.append(f"the {who} watcher's replay holds other steps than the players'")
            if who in ("first", "far", "late"):
                played = play_replay(binary, files["replay"], files["replay"] + ".trace")
                if played[0] != 0 or played[2] != traces[0]:
                    failures.append(f"the {who} watcher's replay plays differently: "
                                    f"{played[0]} {played[1]!r}")
            seconds = stats.get("seconds") or 1
            rate = round((stats.get("bytesSent", 0) + stats.get("bytesReceived", 0)) / seconds)
            rows.append(dict(case=name, watcher=who, steps=len(trace), seconds=seconds,
                             bytesPerSecond=rate, hashesCompared=stats.get("hashesCompared")))
            if who in ("first", "far") and rate > WATCHER_BYTES_PER_SECOND:
                failures.append(f"the {who} watcher added {rate} bytes a second to the host's")
        if ninth is not None and (ninth.returncode != 1 or
                                  "The game is full." not in ninth.stderr):
            failures.append(f"a ninth watcher was let in: {ninth.returncode} {ninth.stderr!r}")
        if name == "watch-hostile":
            if host_stats.get("watchersCut") != 1:
                failures.append(f"the host cut {host_stats.get('watchersCut')} watchers, not 1")
            if host_stats.get("malformed", 0) < 20:
                failures.append(f"the host counted {host_stats.get('malformed')} damaged packets")
    for row in rows:
        print(json.dumps(row))
    if results:
        with open(results, "a") as f:
            for row in rows:
                f.write(json.dumps(row) + "\n")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("arena_net")
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--results", help="append the watchers' numbers to this JSON Lines file")
    a = parser.parse_args()
    return run_case(a.arena_net, a.case, a.results)


if __name__ == "__main__":
    sys.exit(main())
