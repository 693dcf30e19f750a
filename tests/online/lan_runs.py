#!/usr/bin/env python3
"""Games on the local network, in a network namespace of this test's own with one veth pair (a
local network with a broadcast address): an arena-net host announces its game, an arena-net
listening as the Join dialog does lists it, and a joiner plays the match at the address listed;
while the match runs the list says the seat is taken. Foreign and damaged datagrams on the beacon
port, sent beside the host's beacons, are never listed.

usage: lan_runs.py ARENA_NET CASE
"""
import json
import os
import random
import socket
import subprocess
import sys
import tempfile

INSIDE = "CYCLE_ARENA_LAN_NAMESPACE"
BEACON_PORT = 28761
# The test's own local network, inside its own namespace: nothing outside it sees these.
NETWORK = "10.77.0.1/24"
BROADCAST = "10.77.0.255"
STEPS = 1200
# Every wait is bounded: a listener gives up after this many seconds.
LIST_SECONDS = 10


def check(condition, what):
    print(("ok: " if condition else "FAILED: ") + what)
    if not condition:
        sys.exit(1)


def in_namespace():
    """Runs this script again in a network namespace of its own with its local network up."""
    command = ["unshare", "--net"]
    if os.getuid() != 0:
        command.append("--map-root-user")
    script = ("ip link set lo up && ip link add lan0 type veth peer name lan1 && "
              f"ip addr add {NETWORK} brd + dev lan0 && ip link set lan0 up && "
              "ip link set lan1 up && exec \"$@\"")
    env = dict(os.environ, **{INSIDE: "1"})
    return subprocess.run(command + ["sh", "-c", script, "sh", sys.executable] + sys.argv,
                          env=env).returncode


def listings(arena_net, until):
    """Listens as the Join dialog does until a listing satisfies `until`; every listing seen."""
    seen = []
    with subprocess.Popen([arena_net, "--list-games", str(LIST_SECONDS)],
                          stdout=subprocess.PIPE, text=True) as lister:
        for line in lister.stdout:
            seen.append(json.loads(line))
            if until(seen[-1]):
                lister.kill()
                break
    return seen


def host(arena_net, out, port):
    trace = os.path.join(out, "host.trace")
    return subprocess.Popen([arena_net, "--host", str(port), "--points", "5", "--steps", str(STEPS),
                             "--trace", trace, "--timeout", "60"]), trace


def listed_and_played(arena_net, out):
    game, host_trace = host(arena_net, out, 28760)
    try:
        seen = listings(arena_net, lambda l: any(g["port"] == 28760 for g in l["games"]))
        check(seen and seen[-1]["games"], "the hosted game is listed (%s)" % seen[-1:])
        listed = [g for g in seen[-1]["games"] if g["port"] == 28760][0]
        print("listed after %d ms: %s" % (seen[-1]["ms"], listed))
        check(listed["pointsToWin"] == 5 and not listed["playerIn"] and listed["name"],
              "the listing gives the host's name, its points and a free seat")
        join_trace = os.path.join(out, "join.trace")
        joiner = subprocess.Popen([arena_net, "--join", "%s:%d" % (listed["address"], listed["port"]),
                                   "--steps", str(STEPS), "--trace", join_trace, "--timeout", "60"])
        taken = listings(arena_net, lambda l: any(g["playerIn"] for g in l["games"]))
        check(taken and any(g["playerIn"] for g in taken[-1]["games"]),
              "while the match runs the listing says the seat is taken")
        check(joiner.wait(90) == 0 and game.wait(90) == 0, "the match at the listed address was played")
        with open(host_trace) as h, open(join_trace) as j:
            check(h.read() == j.read(), "both machines' states were equal at every step")
    finally:
        game.kill()


def foreign_beacons(arena_net, out):
    game, _ = host(arena_net, out, 28770)
    noise = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    noise.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    rand = random.Random(7)
    good = b"CAGB\x01\x02\x00\x58\x70\x05\x00\x05"
    strays = [b"", b"CAGB", good, good + b"arena!", good.replace(b"CAGB", b"XAGB") + b"arena",
              good[:9] + b"\x07" + good[10:] + b"arena", good + b"are\x00a"]
    strays += [bytes(rand.randrange(256) for _ in range(rand.randrange(1, 600))) for _ in range(200)]
    try:
        def noisy(listing):
            for stray in strays:
                noise.sendto(stray, (BROADCAST, BEACON_PORT))
            return any(g["port"] == 28770 for g in listing["games"])
        noisy({"games": []})
        seen = listings(arena_net, noisy)
        names = {(g["address"], g["port"]) for l in seen for g in l["games"]}
        check(any(port == 28770 for _, port in names), "the real host is listed among the noise")
        check(all(port == 28770 for _, port in names), "nothing else ever was: %s" % names)
    finally:
        game.kill()
        noise.close()


CASES = {"listed-and-played": listed_and_played, "foreign-beacons": foreign_beacons}


def main():
    if os.environ.get(INSIDE) != "1":
        return in_namespace()
    arena_net, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as out:
        CASES[case](arena_net, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
