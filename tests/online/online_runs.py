#!/usr/bin/env python3
"""Two arena-net machines play one scripted match on this machine, straight over loopback or
through a UDP relay that delays, jitters, loses and repeats datagrams. Both must write the same
final state for every step, and end with the same score. Each records its replay of the match:
both replays hold the same inputs and play again to the very same states, and a replay cut short
plays up to the cut and says so. Hostile runs add damaged packets and lies from
the joiner, a flood of connection attempts and of stray datagrams at the host; and a machine
alone must say why: its port taken, or no answer. A joiner of another build is refused, and a
machine whose state drifts stops the match on both. Strangers at a waiting host (silent, refusing,
damaging, or a flood of connection attempts nobody completes) cost it nothing: a real joiner then
plays. A link the relay cuts for 3 s is waited out on both machines, which play on to the same
states; one cut for 20 s ends the match on both after 15 s of silence.

usage: online_runs.py ARENA_NET CASE [--results FILE]
       online_runs.py --table RESULTS   (the runs' numbers as a Markdown table)
"""
import argparse
import heapq
import json
import os
import random
import re
import select
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

LOOPBACK = "127.0.0.1"
STEPS_PER_SECOND = 120
# Player 2 stops turning early, so that crashes and points come within the match.
STRAIGHT_AFTER = 240
# Every run is bounded: a machine gives up after this many seconds beyond the match's length.
SPARE_SECONDS = 30


class Relay(threading.Thread):
    """Forwards datagrams between the joiner and the host, each way alike: `delay` ms plus or
    minus `jitter` ms, a fraction `loss` dropped, a fraction `repeat` sent again 300 ms later.
    With `cut` (start, length in seconds, counted from the first datagram) the link is cut for
    that long: nothing gets through either way, what was on its way included."""

    REPEAT_AFTER = 0.3
    POLL = 0.01

    def __init__(self, host_port, delay, jitter, loss, repeat, seed, cut=None):
        super().__init__(daemon=True)
        self.host = (LOOPBACK, host_port)
        self.delay, self.jitter, self.loss, self.repeat = delay / 1000, jitter / 1000, loss, repeat
        self.random = random.Random(seed)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((LOOPBACK, 0))
        self.port = self.sock.getsockname()[1]
        self.joiner = None
        self.stopping = threading.Event()
        self.lost = self.forwarded = self.cut_off = 0
        self.cut = cut
        self.first = None  # time.monotonic() of the first datagram
        self.cut_began = threading.Event()

    def cut_now(self, length):
        """Cuts the link from now on for `length` seconds."""
        self.cut = (time.monotonic() - (self.first or time.monotonic()), length)

    def cutting(self, now):
        if self.cut is None or self.first is None:
            return False
        start, length = self.cut
        if now >= self.first + start:
            self.cut_began.set()
        return self.first + start <= now < self.first + start + length

    def run(self):
        queue, order = [], 0
        while not self.stopping.is_set():
            now = time.monotonic()
            wait = min(self.POLL, max(0.0, queue[0][0] - now)) if queue else self.POLL
            if select.select([self.sock], [], [], wait)[0]:
                data, sender = self.sock.recvfrom(65536)
                if self.first is None:
                    self.first = now
                if sender == self.host:
                    to = self.joiner
                else:
                    self.joiner, to = sender, self.host
                if to is not None and self.cutting(now):
                    self.cut_off += 1
                elif to is not None:
                    if self.random.random() < self.loss:
                        self.lost += 1
                    else:
                        due = now + max(0.0, self.delay + self.random.uniform(-self.jitter, self.jitter))
                        heapq.heappush(queue, (due, order, data, to))
                        order += 1
                        if self.random.random() < self.repeat:
                            heapq.heappush(queue, (due + self.REPEAT_AFTER, order, data, to))
                            order += 1
            now = time.monotonic()
            while queue and queue[0][0] <= now:
                _, _, data, to = heapq.heappop(queue)
                if self.cutting(now):
                    self.cut_off += 1
                    continue
                self.sock.sendto(data, to)
                self.forwarded += 1

    def stop(self):
        self.stopping.set()
        self.join(5)
        self.sock.close()


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind((LOOPBACK, 0))
        return s.getsockname()[1]


# The link cut in the relay's cases: seconds from the first datagram (the match runs by then),
# and the longest silence the match waits through before the connection is lost
# (kSilenceLimitMilliseconds).
CUT_AT = 6
SILENCE_LIMIT = 15
WAITING = "Waiting for the other player\u2026"
LOST = "The connection to the other player was lost."

CASES = {
    # name: steps, relay (delay ms, jitter ms, loss, repeat) or None, the joiner's damaged
    # packets (the hostile relay loses none, so that every one is counted), the flood, and
    # whether the match must be played to its end; `level`: the clocks must stay level enough
    # that neither machine corrects more than LEVEL_ROLLBACKS times a second; `warns`: each
    # machine's network indicator must warn of the lost packets in some second; `cut`: the
    # relay's cut (start, length in seconds)
    "loopback": dict(steps=2400, relay=None, garbage=0, flood=False, completes=True,
                     level=True),
    "delay-50ms-2pc-loss": dict(steps=2400, relay=(50, 10, 0.02, 0.0), garbage=0, flood=False,
                                completes=True),
    "delay-150ms-5pc-loss": dict(steps=2400, relay=(150, 0, 0.05, 0.0), garbage=0, flood=False,
                                 completes=True, warns=True),
    # One of each of arena-net's hostile packets: damaged bytes, and lies about steps and clocks.
    "hostile": dict(steps=1800, relay=(20, 5, 0.0, 0.05), garbage=10, flood=True,
                    completes=True),
    "damaged": dict(steps=1800, relay=None, garbage=40, flood=False, completes=False),
    # A link cut for 3 s: both machines wait, say so, and play on where they stopped; one cut for
    # 20 s: both wait the limit out and end with the lost connection, before the link comes back.
    "cut-3s": dict(steps=2400, relay=(20, 0, 0.0, 0.0), garbage=0, flood=False, completes=True,
                   cut=(CUT_AT, 3)),
    "cut-20s": dict(steps=2400, relay=(20, 0, 0.0, 0.0), garbage=0, flood=False,
                    completes=False, cut=(CUT_AT, 20)),
}


# On loopback a machine whose clock runs a step ahead of the other's gets the other's inputs a
# step late and corrects at nearly every turn of the script, 15 to 47 times a second; level clocks
# and the least input delay leave none on a quiet machine (bench/RESULTS.md). A busy one stops a
# process now and then for longer than a step, and its inputs come late: the bound leaves room
# for that, and none for clocks apart.
LEVEL_ROLLBACKS = 8
# The indicator's line while a match runs: the figures, or a warning with them.
INDICATOR = re.compile(r"^(Red, to \d+|Blue, to \d+|Lost \d+%|Link stalls): \d+ ms, delay \d+, "
                       r"[\d.]+ rb/s$")


def silence_failures(case, stats, errors):
    """Why the machines of a cut link did not wait it out as `case` says: each told of the
    waiting, then of the other's return (a short cut) or of the lost connection at the silence
    limit, not before it and not once the link was back (a long cut)."""
    failures = []
    length = case["cut"][1]
    for who, s, err in zip(("host", "joiner"), stats, errors):
        silence = s.get("longestSilence", 0)
        if WAITING not in err:
            failures.append(f"the {who} never said it waits: {err!r}")
        if length < SILENCE_LIMIT:
            if "the other player is back" not in err or not length - 1 <= silence < SILENCE_LIMIT:
                failures.append(f"the {who} waited {silence} s for a {length} s cut: {err!r}")
        elif f"arena-net: {LOST}" not in err.splitlines() or not SILENCE_LIMIT <= silence < length:
            failures.append(f"the {who} ended after {silence} s of silence: {err!r}")
    return failures


def arena_net(binary, args, out_dir, name, steps):
    files = {k: os.path.join(out_dir, f"{name}.{k}") for k in ("trace", "stats", "err", "replay")}
    command = [binary, *args, "--steps", str(steps), "--straight-after", str(STRAIGHT_AFTER),
               "--pause-at", str(steps // 2), "--trace", files["trace"], "--stats", files["stats"],
               "--record", files["replay"],
               "--timeout", str(steps // STEPS_PER_SECOND + SPARE_SECONDS)]
    return subprocess.Popen(command, stderr=open(files["err"], "w")), files


# Steps a host may hold back for the clocks in the hostile run: a few for the relay's jitter; a
# lie about the joiner's clock that the host believed held it back once a second.
MOST_HELD_STEPS = 10


def flood(binary, host_port, out_dir):
    """Six more joiners, and stray datagrams at the host's port, while the match runs."""
    joiners = [subprocess.Popen([binary, "--join", f"{LOOPBACK}:{host_port}", "--steps", "10",
                                 "--timeout", "10"], stderr=subprocess.PIPE, text=True)
               for _ in range(6)]
    rng = random.Random(7)
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        for _ in range(2000):
            s.sendto(bytes(rng.randrange(256) for _ in range(rng.randrange(1, 200))),
                     (LOOPBACK, host_port))
    outcomes = []
    for j in joiners:
        _, err = j.communicate(timeout=20)
        outcomes.append((j.returncode, err.strip()))
    return outcomes


# One machine alone, and the message it must end with: a host whose port is taken, a joiner
# nobody answers.
ALONE = {
    "port-in-use": "is in use or cannot be opened.",
    "no-answer": "No game answered.",
}


def alone(binary, case):
    """One ALONE case; the joiner nobody answers must also report that no match began."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as taken, \
            tempfile.TemporaryDirectory() as out:
        taken.bind((LOOPBACK, 0))
        port = taken.getsockname()[1]
        stats_path = os.path.join(out, "stats")
        if case == "port-in-use":
            args = ["--host", str(port), "--bind", LOOPBACK]
        else:
            # A port bound by this socket, which answers nothing.
            args = ["--join", f"{LOOPBACK}:{port}", "--stats", stats_path]
        run = subprocess.run([binary, *args, "--timeout", str(SPARE_SECONDS)], text=True,
                             capture_output=True, timeout=SPARE_SECONDS + 10)
        stats = json.load(open(stats_path)) if os.path.exists(stats_path) else None
    failures = []
    if run.returncode != 1 or ALONE[case] not in run.stderr:
        failures.append(f"status {run.returncode}, {run.stderr.strip()!r}")
    if case == "no-answer" and (stats is None or stats.get("started") is not False or
                                stats.get("seconds") != 0 or stats.get("secondsToStart") != 0):
        failures.append(f"a run with no match reports {stats}")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


def handshake_and_alarm(binary, case):
    """other-build: a joiner of another logic build is refused, and the host then plays the next
    joiner as if nothing had happened. drift: a joiner whose state drifts from step 240 on; the
    hash of the next second must stop the match on both machines."""
    port = free_port()
    steps = 600 if case == "other-build" else 1200
    common = ["--steps", str(steps), "--timeout", "20"]
    host = subprocess.Popen([binary, "--host", str(port), "--bind", LOOPBACK, *common],
                            stderr=subprocess.PIPE, text=True)
    time.sleep(0.2)
    join = [binary, "--join", f"{LOOPBACK}:{port}", *common]
    failures = []
    if case == "other-build":
        other = subprocess.run([*join, "--announce-fingerprint", "1"], capture_output=True,
                               text=True, timeout=30)
        if other.returncode != 1 or "computes differently" not in other.stderr:
            failures.append(f"another build was let in: {other.returncode} {other.stderr!r}")
        fine = subprocess.run(join, capture_output=True, text=True, timeout=30)
        outcomes = [(fine.returncode, fine.stderr)]
        expected = 0
    else:
        drifting = subprocess.run([*join, "--corrupt-from", "240"], capture_output=True,
                                  text=True, timeout=30)
        outcomes = [(drifting.returncode, drifting.stderr)]
        expected = 1
    _, host_err = host.communicate(timeout=30)
    outcomes.append((host.returncode, host_err))
    for code, err in outcomes:
        if code != expected or (expected == 1 and "matches differ" not in err):
            failures.append(f"status {code}, {err.strip()!r}")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


# A waiting host and the strangers that call it, each case its own run: a connection that never
# greets, alone until the host's greeting deadline or with a real joiner close behind; one whose
# first words are a refusal; one that sends only damaged packets; a flood of connection attempts
# nobody completes, from many addresses, more in all than the host has connections. After each, a
# real joiner must have its match's first step within JOIN_WITHIN seconds of starting and play the
# match; the host must not end.
STRANGERS = {
    "stranger-silent": dict(stranger="silent", joiner_after="connected", dropped=0),
    "stranger-silent-deadline": dict(stranger="silent", joiner_after="dropped", dropped=1),
    "stranger-refusal": dict(stranger="refusal", joiner_after="connected", dropped=1),
    "stranger-damage": dict(stranger="damage", joiner_after="connected", dropped=1),
    "half-open-flood": dict(stranger=None, joiner_after="flooding", dropped=0),
}
JOIN_WITHIN = 5
STRANGER_STEPS = 600
# The host's greeting deadline (kGreetingMilliseconds) in seconds, and how late past it a silent
# stranger may be dropped on a busy machine.
GREETING_SECONDS = 5
GREETING_SLACK = 2
# The flood: attempts a second, each ENet's connect command in one datagram from an address of its
# own, never answered, until the joiner has played; the joiner comes once it has sent more than
# the host's 1024 connections (kLinkPeers). At this rate the host holds some 600 attempts at a
# time while it drops each after 1.5 s; ENet's own 30 s would fill it in under 3 s.
HALF_OPEN_RATE = 400
HALF_OPEN_BEFORE_JOINER = 1280


def enet_connect_datagram(connect_id):
    """ENet's connect command alone, big-endian as ENet sends it: the header (no peer yet, a send
    time), the command's header (connect, acknowledge wanted, no channel, sequence 1), then the
    connection's terms: peer 0, sessions unset, MTU 1392, window 65536, 2 channels, no bandwidth
    limits, ENet's throttle, the attempt's id and no data."""
    header = struct.pack(">HH", 0x8000 | 0x0FFF, 0)
    command = struct.pack(">BBH", 0x82, 0xFF, 1)
    terms = struct.pack(">HBBIIIIIIIIII", 0, 0xFF, 0xFF, 1392, 65536, 2, 0, 0, 5000, 2, 2,
                        connect_id, 0)
    return header + command + terms


class HalfOpenFlood(threading.Thread):
    """Connection attempts at `port` that nobody completes, each from a loopback address and port
    of its own, HALF_OPEN_RATE a second until stopped."""

    PACE = 0.01

    def __init__(self, port):
        super().__init__(daemon=True)
        self.port = port
        self.stopping = threading.Event()
        self.sent = 0
        self.enough = threading.Event()  # set once HALF_OPEN_BEFORE_JOINER are sent

    def attempt(self):
        address = f"127.1.{self.sent // 250 % 250 + 1}.{self.sent % 250 + 1}"
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.bind((address, 0))
            s.sendto(enet_connect_datagram(self.sent + 1), (LOOPBACK, self.port))
        self.sent += 1

    def run(self):
        start = time.monotonic()
        while not self.stopping.wait(self.PACE):
            while self.sent < (time.monotonic() - start) * HALF_OPEN_RATE:
                self.attempt()
            if self.sent >= HALF_OPEN_BEFORE_JOINER:
                self.enough.set()

    def stop(self):
        self.stopping.set()
        self.join(5)


def read_line(process, timeout):
    """The next line `process` writes on stdout, or None when none comes within `timeout`."""
    if not select.select([process.stdout], [], [], timeout)[0]:
        return None
    return process.stdout.readline().strip()


def stranger_held(line):
    """The seconds of a stranger's "dropped after SECONDS s", or None for another line."""
    return float(line.split()[2]) if line and line.startswith("dropped after") else None


def played_alike(codes, errors, traces, steps):
    """Why two machines' run of a match of `steps` was not one match played to its end."""
    failures = []
    if codes != [0, 0]:
        failures.append(f"exit statuses {codes}: {errors}")
    for who, trace in zip(("host", "joiner"), traces):
        if len(trace) != steps:
            failures.append(f"the {who}'s trace has {len(trace)} steps of {steps}")
    differing = [i for i, (x, y) in enumerate(zip(*traces)) if x != y]
    if differing:
        failures.append(f"the traces differ from step {differing[0]}")
    if traces[0] and traces[1] and traces[0][-1].split()[2:] != traces[1][-1].split()[2:]:
        failures.append("the final scores differ")
    return failures


def strangers(binary, case):
    """One stranger case of STRANGERS: the attack, then the real joiner."""
    attack = STRANGERS[case]
    failures = []
    with tempfile.TemporaryDirectory() as out:
        port = free_port()
        host, host_files = arena_net(binary, ["--host", str(port), "--bind", LOOPBACK], out,
                                     "host", STRANGER_STEPS)
        time.sleep(0.2)
        stranger = flood = held = None
        if attack["stranger"]:
            stranger = subprocess.Popen(
                [binary, "--join", f"{LOOPBACK}:{port}", "--stranger", attack["stranger"],
                 "--timeout", str(SPARE_SECONDS)], stdout=subprocess.PIPE, text=True)
            line = read_line(stranger, SPARE_SECONDS)
            if line != "connected":
                failures.append(f"the stranger did not connect: {line!r}")
            if attack["joiner_after"] == "dropped":
                held = stranger_held(read_line(stranger, GREETING_SECONDS + GREETING_SLACK))
                if held is None or not GREETING_SECONDS <= held <= GREETING_SECONDS + GREETING_SLACK:
                    failures.append(f"a silent stranger was held {held} s, not dropped at the "
                                    f"greeting deadline")
        else:
            flood = HalfOpenFlood(port)
            flood.start()
            if not flood.enough.wait(SPARE_SECONDS):
                failures.append(f"the flood sent only {flood.sent} attempts")
        joiner, join_files = arena_net(binary, ["--join", f"{LOOPBACK}:{port}"], out, "join",
                                       STRANGER_STEPS)
        limit = STRANGER_STEPS / STEPS_PER_SECOND + SPARE_SECONDS + 5
        codes = [p.wait(timeout=limit) for p in (host, joiner)]
        if flood:
            flood.stop()
        if stranger:
            rest, _ = stranger.communicate(timeout=SPARE_SECONDS + 5)
            if stranger.returncode != 0:
                failures.append("the host never ended the stranger's connection")
            elif attack["joiner_after"] != "dropped":
                held = stranger_held(rest.strip())
        errors = [open(f["err"]).read().strip() for f in (host_files, join_files)]
        traces = [read_trace(f["trace"]) for f in (host_files, join_files)]
        failures += played_alike(codes, errors, traces, STRANGER_STEPS)
        stats = [json.load(open(f["stats"])) if os.path.exists(f["stats"]) else {}
                 for f in (host_files, join_files)]
        to_start = stats[1].get("secondsToStart") if stats[1].get("started") else None
        if to_start is None or to_start > JOIN_WITHIN:
            failures.append(f"the joiner's match began {to_start} s after it started, not within "
                            f"{JOIN_WITHIN} s")
        if stats[0].get("dropped", 0) < attack["dropped"]:
            failures.append(f"the host dropped {stats[0].get('dropped')} strangers")
        row = dict(case=case, joinerSecondsToStart=to_start, hostDropped=stats[0].get("dropped"),
                   hostRefused=stats[0].get("refused"), strangerHeldSeconds=held,
                   halfOpenSent=flood.sent if flood else 0)
        print(json.dumps(row))
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


def indicator_failures(case, stats, errors):
    """The network indicator of each machine: its line and its end report; the warning on a
    lossy link and not for most of a clean one; the clocks level on loopback."""
    failures = []
    for who, s, err in zip(("host", "joiner"), stats, errors):
        measured, warned = s.get("measuredSeconds", 0), s.get("warnedSeconds", 0)
        if not INDICATOR.match(s.get("indicator", "")) or len(s["indicator"]) > 39:
            failures.append(f"the {who}'s indicator reads {s.get('indicator')!r}")
        if "network: round trip" not in err:
            failures.append(f"the {who} did not report the network's figures: {err!r}")
        if measured < s.get("seconds", 0) - 2:
            failures.append(f"the {who} measured the link {measured} s of {s.get('seconds')}")
        if case.get("warns") and warned < 1:
            failures.append(f"the {who}'s indicator never warned of the lost packets")
        if not case.get("warns") and case["relay"] is None and warned > measured / 2:
            failures.append(f"the {who}'s indicator warned {warned} of {measured} s on loopback")
        if case.get("level") and s["rollbacks"] > LEVEL_ROLLBACKS * s["seconds"]:
            failures.append(f"the {who} corrected {s['rollbacks']} times in {s['seconds']} s")
    return failures


def read_trace(path):
    with open(path) as f:
        return f.read().splitlines()


def play_replay(binary, replay, trace):
    """arena-net --play: the status, its stderr and the trace it wrote."""
    run = subprocess.run([binary, "--play", replay, "--trace", trace], capture_output=True,
                         text=True, timeout=60)
    return run.returncode, run.stderr.strip(), read_trace(trace)


def check_replays(binary, files, traces, out_dir, cut):
    """Both machines' replays: the same inputs (the headers differ in the player and the date),
    each played again to the live traces, and, with `cut`, one cut short in the middle."""
    failures = []
    replays = [read_trace(f["replay"]) for f in files]
    if replays[0][1:] != replays[1][1:]:
        failures.append("the two machines' replays hold different inputs")
    for who, f in zip(("host", "joiner"), files):
        code, err, played = play_replay(binary, f["replay"], f["replay"] + ".trace")
        if code != 0 or played != traces[0]:
            failures.append(f"the {who}'s replay plays differently: {code} {err!r}, "
                            f"{len(played)} steps")
    if cut:
        lines = replays[0]
        cut_path = os.path.join(out_dir, "cut.replay")
        with open(cut_path, "w") as out:
            out.write("\n".join(lines[:len(lines) // 2]) + "\n")
        code, err, played = play_replay(binary, cut_path, cut_path + ".trace")
        if code != 1 or "cut short" not in err or not played or played != traces[0][:len(played)]:
            failures.append(f"a replay cut short: {code} {err!r}, {len(played)} steps")
    return failures


def table(results):
    """The rows of a --results file as a Markdown table, one row per machine of each run."""
    print("| run | player | rollbacks per second | longest rollback (steps) | stalls (frames) "
          "| input delay (steps) | sent (bytes/s) | received (bytes/s) | hashes compared |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    with open(results) as f:
        for line in f:
            r = json.loads(line)
            print(f"| {r['case']} | {r['player']} | {r['rollbacksPerSecond']} "
                  f"| {r['longestRollback']} | {r['stalls']} | {r['inputDelay']} "
                  f"| {r['sentBytesPerSecond']} | {r['receivedBytesPerSecond']} "
                  f"| {r['hashesCompared']} |")
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--table":
        return table(sys.argv[2])
    parser = argparse.ArgumentParser()
    parser.add_argument("arena_net")
    parser.add_argument("case", choices=sorted(CASES) + sorted(ALONE) + sorted(STRANGERS) +
                        ["other-build", "drift"])
    parser.add_argument("--results", help="append the run's numbers to this JSON Lines file")
    a = parser.parse_args()
    if a.case in ALONE:
        return alone(a.arena_net, a.case)
    if a.case in ("other-build", "drift"):
        return handshake_and_alarm(a.arena_net, a.case)
    if a.case in STRANGERS:
        return strangers(a.arena_net, a.case)
    case = CASES[a.case]
    steps = case["steps"]
    failures = []
    with tempfile.TemporaryDirectory() as out:
        host_port = free_port()
        relay = None
        join_port = host_port
        if case["relay"]:
            relay = Relay(host_port, *case["relay"], seed=1, cut=case.get("cut"))
            relay.start()
            join_port = relay.port
        host, host_files = arena_net(a.arena_net, ["--host", str(host_port), "--bind", LOOPBACK],
                                     out, "host", steps)
        time.sleep(0.2)
        joiner_args = ["--join", f"{LOOPBACK}:{join_port}"]
        if case["garbage"]:
            joiner_args += ["--send-garbage", str(case["garbage"])]
        joiner, join_files = arena_net(a.arena_net, joiner_args, out, "join", steps)
        if case["flood"]:
            time.sleep(2)
            # A joiner beyond the host's few spare connections may get no answer at all; none
            # gets a match, and some are told why.
            outcomes = flood(a.arena_net, host_port, out)
            if any(code != 1 for code, _ in outcomes):
                failures.append(f"a joiner of a full game got a match: {outcomes}")
            if not any("The game is full." in err for _, err in outcomes):
                failures.append(f"no joiner of a full game was told so: {outcomes}")
        limit = steps / STEPS_PER_SECOND + SPARE_SECONDS + 5
        codes = [p.wait(timeout=limit) for p in (host, joiner)]
        if relay:
            relay.stop()
        errors = [open(f["err"]).read().strip() for f in (host_files, join_files)]
        stats = [json.load(open(f["stats"])) if os.path.exists(f["stats"]) else {}
                 for f in (host_files, join_files)]
        if case["completes"]:
            traces = [read_trace(f["trace"]) for f in (host_files, join_files)]
            failures += played_alike(codes, errors, traces, steps)
            expected_hashes = steps // STEPS_PER_SECOND
            for who, s in zip(("host", "joiner"), stats):
                if s.get("hashesCompared", 0) < expected_hashes - 1:
                    failures.append(f"the {who} compared {s.get('hashesCompared')} hashes")
            if case["garbage"] and stats[0].get("malformed") != case["garbage"]:
                failures.append(f"the host counted {stats[0].get('malformed')} damaged packets")
            if case["garbage"] and stats[0].get("timeSyncSteps", 0) > MOST_HELD_STEPS:
                failures.append(f"the joiner's lies held the host back "
                                f"{stats[0].get('timeSyncSteps')} steps")
            if case["flood"] and stats[0].get("refused", 0) < 1:
                failures.append("the host refused no one")
            failures += indicator_failures(case, stats, errors)
            if not failures:
                failures += check_replays(a.arena_net, (host_files, join_files), traces, out,
                                          cut=a.case == "loopback")
        elif case.get("cut"):
            if codes != [1, 1]:
                failures.append(f"exit statuses {codes} after a long cut: {errors}")
        elif codes[0] != 1 or "damaged data" not in errors[0]:
            failures.append(f"the host went on with a damaging peer: {codes[0]} {errors[0]!r}")
        if case.get("cut"):
            for who, err in zip(("host", "joiner"), errors):
                print(f"{who} said: {err!r}")
            if not relay.cut_off:
                failures.append("the relay cut nothing off")
            failures += silence_failures(case, stats, errors)
        seconds = max(s.get("seconds", 0) for s in stats) or 1
        rows = []
        for s in stats:
            if not s:
                continue
            rows.append(dict(case=a.case, player=s["player"], steps=steps, seconds=s["seconds"],
                             rollbacksPerSecond=round(s["rollbacks"] / seconds, 1),
                             longestRollback=s["longestRollback"], stalls=s["stalls"],
                             inputDelay=s["inputDelay"], timeSyncSteps=s["timeSyncSteps"],
                             sentBytesPerSecond=round(s["bytesSent"] / seconds),
                             receivedBytesPerSecond=round(s["bytesReceived"] / seconds),
                             hashesCompared=s["hashesCompared"], malformed=s["malformed"],
                             refused=s["refused"], roundTrip=s["roundTrip"],
                             lossPercent=s["lossPercent"], warnedSeconds=s["warnedSeconds"],
                             indicator=s["indicator"], silences=s["silences"],
                             longestSilence=s["longestSilence"]))
        for row in rows:
            print(json.dumps(row))
        if a.results:
            with open(a.results, "a") as f:
                for row in rows:
                    f.write(json.dumps(row) + "\n")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
