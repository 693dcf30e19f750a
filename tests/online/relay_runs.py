#!/usr/bin/env python3
"""Online play through a TURN relay, between two homes behind symmetric NAT (nat_topology.py):
coturn, started by this test with its own configuration and files, on the "internet" between
them; an arena-net host and joiner each behind its router. The match played through the relay
has equal states on both machines at every step; without the relay the joiner cannot reach the
host at all. Wrong credentials and a server that does not answer are said in plain words, soon;
a game of the joiner's own home is joined straight, relay or not.

Two real games play through the relay to the first point, with their state hashes equal.

usage: relay_runs.py ARENA_NET CASE [--results FILE] [--game GAME --assets FOLDER]
"""
import argparse
import json
import os
import select
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import nat_topology as nat  # noqa: E402

TURN_PORT = 3478
USER, PASSWORD = "arena", "match-password"
HOST_PORT = 28760
STEPS = 1200
# Every wait is bounded.
SERVER_START_SECONDS = 10
RELAY_ADDRESS_SECONDS = 10
MATCH_SECONDS = 60


def check(condition, what):
    print(("ok: " if condition else "FAILED: ") + what)
    sys.stdout.flush()
    if not condition:
        sys.exit(1)


def start_server(out):
    """coturn on the internet with long-term credentials; waits until it answers a Binding
    request."""
    config = os.path.join(out, "turnserver.conf")
    with open(config, "w") as f:
        f.write("\n".join([
            f"listening-ip={nat.SERVER}", f"listening-port={TURN_PORT}", f"relay-ip={nat.SERVER}",
            "min-port=49152", "max-port=49252", "lt-cred-mech", f"user={USER}:{PASSWORD}",
            "realm=arena.test", "no-cli", "no-tls", "no-dtls", "simple-log",
            f"log-file={out}/turnserver.log", f"pidfile={out}/turnserver.pid",
            f"userdb={out}/turndb", ""]))
    server = subprocess.Popen(["turnserver", "-c", config], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    binding = struct.pack("!HHI12s", 0x0001, 0, 0x2112A442, os.urandom(12))
    deadline = time.monotonic() + SERVER_START_SECONDS
    try:
        while time.monotonic() < deadline:
            probe.sendto(binding, (nat.SERVER, TURN_PORT))
            if select.select([probe], [], [], 0.2)[0]:
                probe.recv(1500)
                return server
        server.kill()
        check(False, "coturn answers within %d s" % SERVER_START_SECONDS)
    finally:
        probe.close()


def arena_net(machine, arena, args, relay=True, password=PASSWORD, port=TURN_PORT):
    command = [arena] + args
    if relay:
        command += ["--relay", f"turn:{nat.SERVER}:{port}", "--relay-user", USER,
                    "--relay-password", password]
    return subprocess.Popen(nat.within(machine, command), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)


def relay_line(host):
    """The host's first line once its relay is ready: "relay ADDRESS:PORT"."""
    deadline = time.monotonic() + RELAY_ADDRESS_SECONDS
    while time.monotonic() < deadline:
        if select.select([host.stdout], [], [], 0.1)[0]:
            return host.stdout.readline().split()
    return []


def played(arena, out, results):
    server = start_server(out)
    host_trace, join_trace = os.path.join(out, "host.trace"), os.path.join(out, "join.trace")
    host_stats, join_stats = os.path.join(out, "host.json"), os.path.join(out, "join.json")
    match = ["--steps", str(STEPS), "--timeout", str(MATCH_SECONDS), "--points", "5"]
    hosting = time.monotonic()
    host = arena_net("host", arena, ["--host", str(HOST_PORT), "--trace", host_trace,
                                     "--stats", host_stats] + match)
    try:
        line = relay_line(host)
        check(len(line) == 2 and line[0] == "relay", "the host shows its relay address: %s" % line)
        check(line[1].startswith(nat.SERVER + ":"), "the relay address is the server's")
        joining = time.monotonic()
        joiner = arena_net("joiner", arena, ["--join", line[1], "--trace", join_trace,
                                             "--stats", join_stats] + match)
        joined = joiner.wait(MATCH_SECONDS + 30)
        check(joined == 0, "the joiner played the match through the relay (%s)" %
              joiner.stderr.read().strip())
        check(host.wait(30) == 0, "the host played it")
        with open(host_trace) as h, open(join_trace) as j:
            check(h.read() == j.read(), "both machines' states were equal at every step")
        with open(host_stats) as h, open(join_stats) as j:
            hs, js = json.load(h), json.load(j)
        check(hs["hashesCompared"] > 0 and js["hashesCompared"] > 0,
              "the state hashes were compared and equal")
        first_step = joining - hosting + js["secondsToStart"]
        row = {"case": "relay", "steps": STEPS, "roundTripMs": js["roundTrip"],
               "rollbacks": hs["rollbacks"] + js["rollbacks"],
               "hashesCompared": js["hashesCompared"],
               "hostToFirstStepSeconds": round(first_step, 3)}
        print("match through the relay: %s" % row)
        if results:
            with open(results, "a") as f:
                f.write(json.dumps(row) + "\n")
    finally:
        host.kill()
        server.kill()
        server.wait()


def host_relay_address(stderr, seconds):
    """The relay address a hosting game says on stderr, or None."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        with open(stderr) as f:
            for line in f:
                if "hosting through the relay at " in line:
                    return line.split()[-1]
        time.sleep(0.1)
    return None


def real_games(arena, out, results, game, assets):
    """Two real games through the relay: the host's computer rides player 1 in SDL's offscreen
    window, the joiner on a private Xvfb display starts the match with Esc; both play to the
    first point and compare their state hashes."""
    import game_online  # the real window's helpers: only this case needs them
    import e2e
    server = start_server(out)
    relay = ["--relay", f"turn:{nat.SERVER}:{TURN_PORT}", "--relay-user", USER,
             "--relay-password", PASSWORD]
    games = []
    display = None
    try:
        hosting = time.monotonic()
        games.append(game_online.start_game(
            game, assets, os.path.join(out, "host"),
            ["--host", str(HOST_PORT), "--computer", "1:normal"] + relay,
            within=nat.within("host", [])))
        address = host_relay_address(games[0][2], RELAY_ADDRESS_SECONDS + 20)
        check(address is not None and address.startswith(nat.SERVER + ":"),
              "the hosting game says its relay address: %s" % address)
        display = e2e.Display().__enter__()
        games.append(game_online.start_game(
            game, assets, os.path.join(out, "join"), ["--join", address] + relay,
            display=display, within=nat.within("joiner", [])))
        failures = []
        game_online.start_match(display, games[1][1], games[1][2], failures)
        check(not failures, "the joiner's Esc started the match: %s" % failures)
        started = time.monotonic()
        scored = game_online.within(
            MATCH_SECONDS, lambda: all(game_online.points(t)[0] for _, t, _ in games))
        if not scored:
            # What each game had come to, so a run that fails on a busy machine says why.
            for name, (_, trace, err) in zip(("host", "joiner"), games):
                last = game_online.last_pass(trace)
                print("%s: last pass %s, paused %s, score %s; stderr ends:\n%s" % (
                    name, last.get("pass"), last.get("paused"),
                    [p.get("score") for p in last.get("players", [])],
                    "".join(open(err).readlines()[-10:])))
        check(scored, "both games saw a point within %d s" % MATCH_SECONDS)
        for process, _, _ in games:
            process.send_signal(signal.SIGTERM)
        codes = [process.wait(timeout=game_online.EXIT_SECONDS) for process, _, _ in games]
        errors = [open(err).read() for _, _, err in games]
        check(codes == [0, 0], "both games quit cleanly: %s" % codes)
        changes = [[c[1:] for c in game_online.points(t)[0]] for _, t, _ in games]
        check(changes[0] == changes[1], "both saw the same points: %s" % changes)
        reports = [[l for l in e.splitlines() if "online match:" in l] for e in errors]
        check(all(r and " 0 state hashes equal" not in r[-1] for r in reports) and
              not any("differ" in e for e in errors),
              "both compared state hashes and found them equal: %s" % [r[-1:] for r in reports])
        print("the real games through the relay: %s; the joiner's Esc %.1f s after hosting" %
              ([r[-1] for r in reports], started - hosting))
        if results:
            with open(results, "a") as f:
                f.write(json.dumps({"case": "relay-real-games", "report": reports[1][-1],
                                    "hostToRunningSeconds": round(started - hosting, 3)}) + "\n")
    finally:
        for process, _, _ in games:
            process.kill()
        if display:
            display.__exit__(None, None, None)
        server.kill()
        server.wait()


def direct_blocked(arena, out, results):
    host = arena_net("host", arena, ["--host", str(HOST_PORT), "--timeout", "30"], relay=False)
    try:
        joiner = arena_net("joiner", arena, ["--join", "%s:%d" % (nat.public_address("host"),
                                                                  HOST_PORT), "--timeout", "20"],
                           relay=False)
        check(joiner.wait(40) != 0, "without a relay the joiner cannot reach the host")
        print("joiner: " + joiner.stderr.read().strip())
    finally:
        host.kill()


def wrong_password(arena, out, results):
    server = start_server(out)
    try:
        started = time.monotonic()
        joiner = arena_net("joiner", arena, ["--join", nat.SERVER + ":49152", "--timeout", "30"],
                           password="not-the-password")
        status = joiner.wait(30)
        said = joiner.stderr.read()
        check(status != 0 and "refused the user name or password" in said,
              "the joiner says the server refused its credentials: %s" % said.strip())
        check(time.monotonic() - started < 5, "and says so at once")
        host = arena_net("host", arena, ["--host", str(HOST_PORT), "--timeout", "3"],
                         password="not-the-password")
        host.wait(30)
        said = host.stderr.read()
        check("refused the user name or password" in said,
              "a host says it too, and keeps hosting until its own deadline: %s" % said.strip())
    finally:
        server.kill()
        server.wait()


def straight_past_relay(arena, out, results):
    """A joiner with a relay configured joins a game of its own home straight: only a relay
    server's address goes through the relay (this one's server does not even answer)."""
    match = ["--steps", "600", "--timeout", "30"]
    host = arena_net("host", arena, ["--host", str(HOST_PORT)] + match, relay=False)
    try:
        joiner = arena_net("host", arena, ["--join", "192.168.1.2:%d" % HOST_PORT] + match,
                           port=TURN_PORT + 1)
        check(joiner.wait(60) == 0 and host.wait(30) == 0,
              "the home's game was played straight: %s" % joiner.stderr.read().strip())
    finally:
        host.kill()


def dead_server(arena, out, results):
    started = time.monotonic()
    joiner = arena_net("joiner", arena, ["--join", nat.SERVER + ":49152", "--timeout", "30"])
    status = joiner.wait(30)
    said = joiner.stderr.read()
    check(status != 0 and "did not answer" in said and f"{nat.SERVER}:{TURN_PORT}" in said,
          "the joiner says the server did not answer: %s" % said.strip())
    check(time.monotonic() - started < 10, "within the relay's deadline, not the match's")


CASES = {"played": played, "direct-blocked": direct_blocked, "wrong-password": wrong_password,
         "dead-server": dead_server, "straight-past-relay": straight_past_relay,
         "real-games": real_games}


def main():
    if not nat.inside():
        return nat.in_namespaces()
    parser = argparse.ArgumentParser()
    parser.add_argument("arena_net")
    parser.add_argument("case", choices=CASES)
    parser.add_argument("--results")
    parser.add_argument("--game")
    parser.add_argument("--assets")
    args = parser.parse_args()
    nat.build()
    with tempfile.TemporaryDirectory() as out:
        real = (os.path.abspath(args.game), os.path.abspath(args.assets)) if args.game else ()
        CASES[args.case](os.path.abspath(args.arena_net), out, args.results, *real)
    return 0


if __name__ == "__main__":
    sys.exit(main())
