#!/usr/bin/env python3
"""The host's router opened for it: a real miniupnpd on a home router of this test's own
internet of namespaces (namespace_internet.py) in front of an arena-net host, a second home
router with plain masquerade in front of the joiner. The host asks its router to forward its
port (UPnP IGD or NAT-PMP), the joiner plays a match through the forwarded port at the host's
invite code, both machines' states equal at every step; the router's own list holds the
mapping while the host waits and no longer once hosting has ended, by the match's end or by
SIGTERM. A router that does not answer costs the host at most 2 s. Behind a router that speaks
neither protocol, its port forwarded by hand, the host learns its public address from a STUN
server (coturn) on the internet, and the match is played at that invite.

The real game hosting behind miniupnpd says in its log what the router did and gives the
invite; its mapping is gone once SIGTERM has ended it.

usage: router_runs.py ARENA_NET CASE [--results FILE] [--game GAME --assets BUILD]
                      [--windows-host ARENA_NET_EXE]
"""
import json
import os
import queue
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

import namespace_internet

PORT = 28760
WINE = "/usr/lib/wine/wine64"
STUN_PORT = 3478
STEPS = 1200
# The longest the host may wait for its router, milliseconds (kRouterAnswerMilliseconds), and
# what a busy machine may add to it before the answer is reported.
ROUTER_MS = 2000
REPORT_SLACK_MS = 300
# Every wait is bounded.
START_SECONDS = 10
MATCH_SECONDS = 90


def check(condition, what):
    print(("ok: " if condition else "FAILED: ") + what)
    if not condition:
        sys.exit(1)


# The tables miniupnpd adds its rules to, made here: Debian's miniupnpd-nftables ships an
# nft_init.sh that needs a file it does not ship. A forward chain that lets everything through
# and the nat chains, each jumping to the chain of miniupnpd's own that its config names.
ROUTER_TABLES = """
table inet miniupnpd {
    chain forward { type filter hook forward priority 0; policy accept; jump miniupnpd; }
    chain miniupnpd { }
    chain prerouting { type nat hook prerouting priority -100; policy accept;
                       jump prerouting_miniupnpd; }
    chain postrouting { type nat hook postrouting priority 100; policy accept;
                        jump postrouting_miniupnpd; }
    chain prerouting_miniupnpd { }
    chain postrouting_miniupnpd { }
}
"""


def wait_for_line(process, ready, what):
    """Reads `process`'s standard error until a line holds `ready`, at most START_SECONDS; its
    later lines are read on, so that it never blocks on a full pipe."""
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(l) for l in process.stderr], daemon=True).start()
    deadline = time.monotonic() + START_SECONDS
    while True:
        try:
            line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            check(False, what)
        if ready in line:
            return


def start_miniupnpd(net, router, folder, upnp):
    """miniupnpd on `router` with its files in `folder`, speaking UPnP IGD when `upnp` and
    NAT-PMP always; returns once it listens."""
    net.nft(router.name, ROUTER_TABLES)
    conf = os.path.join(folder, "miniupnpd.conf")
    with open(conf, "w") as f:
        f.write(f"""ext_ifname=wan0
listening_ip=lan0
http_port=0
enable_upnp={"yes" if upnp else "no"}
enable_natpmp=yes
secure_mode=yes
system_uptime=yes
lease_file={folder}/leases
uuid=3e9f1c6a-57c1-4b86-9a1e-6f1c2f3a9b01
upnp_table_name=miniupnpd
upnp_nat_table_name=miniupnpd
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
allow 1024-65535 {router.lan}.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
""")
    daemon = net.popen(router.name, ["miniupnpd", "-f", conf, "-d", "-P",
                                     os.path.join(folder, "miniupnpd.pid")],
                       stderr=subprocess.PIPE, text=True)
    wait_for_line(daemon, "HTTP listening" if upnp else "starting", "miniupnpd started in time")
    return daemon


def forwarded(net, router):
    """The UDP ports the router forwards, from its own rules: {public port: "address:port"}
    (miniupnpd matches UDP as IP protocol 0x11 at byte 9 of the IPv4 header)."""
    listed = net.run(router.name, ["nft", "list", "chain", "inet", "miniupnpd",
                                   "prerouting_miniupnpd"], capture_output=True, text=True,
                     check=True).stdout
    return {int(m.group(1)): m.group(2) for m in
            re.finditer(r"@nh,72,8 0x11 th dport (\d+) dnat ip to ([\d.]+:\d+)", listed)}


def upnp_listed(net, machine):
    """The mappings the router lists over UPnP, as `upnpc -l` on `machine` shows them."""
    out = net.run(machine, ["upnpc", "-l"], capture_output=True, text=True,
                  timeout=START_SECONDS).stdout
    return re.findall(r"UDP\s+(\d+)->([\d.]+:\d+)", out)


def host(net, machine, out, timeout, extra=()):
    trace = os.path.join(out, "host.trace")
    stats = os.path.join(out, "host.json")
    game = net.popen(machine, [*HOST_COMMAND, "--host", str(PORT), "--open-router", "--points", "5",
                               "--steps", str(STEPS), "--trace", trace, "--stats", stats,
                               "--timeout", str(timeout), *extra], stdout=subprocess.PIPE,
                     text=True)
    return game, trace, stats


def router_answer(game):
    """The host's report of its router's answer (the first line it writes)."""
    line = game.stdout.readline()
    check(line != "", "the host reported its router's answer")
    answer = json.loads(line)
    print("router:", answer)
    return answer


def holds_within(condition, seconds=START_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


def home_and_away(net):
    home = net.router("home", 1)
    away = net.router("away", 2)
    return home, net.machine(home, "host"), net.machine(away, "joiner")


def mapped_and_played(net, out, protocol, results):
    home, host_machine, joiner_machine = home_and_away(net)
    extra = []
    if protocol == "STUN":
        # A router that speaks neither UPnP nor NAT-PMP, its port forwarded by hand; the host
        # learns its public address from coturn on the internet.
        net.nft(home.name, f"""table ip by_hand {{ chain prerouting {{
            type nat hook prerouting priority -100; policy accept;
            iifname "wan0" udp dport {PORT} dnat to 192.168.1.10:{PORT}; }}; }}""")
        stun_at = "%s:%d" % (namespace_internet.INTERNET_SERVER, STUN_PORT)
        net.popen(namespace_internet.INTERNET, ["turnserver", "-n", "--stun-only", "--no-cli", "--listening-ip",
                               namespace_internet.INTERNET_SERVER, "--listening-port",
                               str(STUN_PORT), "--log-file", "stdout", "--pidfile",
                               os.path.join(out, "coturn.pid")],
                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check(holds_within(lambda: stun_at in net.run(namespace_internet.INTERNET, ["ss", "-Hlun"],
                                                     capture_output=True, text=True).stdout),
              "coturn listens on %s" % stun_at)
        extra = ["--stun", namespace_internet.INTERNET_SERVER]
    else:
        start_miniupnpd(net, home, out, upnp=protocol == "UPnP")
    hosted_at = time.monotonic()
    game, host_trace, host_stats = host(net, host_machine, out, MATCH_SECONDS, extra)
    answer = router_answer(game)
    if protocol == "STUN":
        check(answer["router"] != "opened" and answer["fromStun"],
              "the router opened nothing; the STUN server told the public address")
    else:
        check(answer["router"] == "opened" and answer["protocol"] == protocol,
              f"the router opened the port over {protocol}")
        check(answer["ms"] <= ROUTER_MS,
              "it answered within %d ms (%d)" % (ROUTER_MS, answer["ms"]))
    check(answer["publicAddress"] == home.public and answer["publicPort"] == PORT,
          "the host knows its public address and port")
    if protocol != "STUN":
        check(forwarded(net, home).get(PORT) == "192.168.1.10:%d" % PORT,
              "the router's rules forward the port to the host: %s" % forwarded(net, home))
    code = answer["invite"].split(" or the code ")[-1]
    join_trace = os.path.join(out, "join.trace")
    join_stats = os.path.join(out, "join.json")
    joined_at = time.monotonic()
    joiner = net.popen(joiner_machine, [ARENA_NET, "--join", code, "--steps", str(STEPS),
                                        "--trace", join_trace, "--stats", join_stats,
                                        "--timeout", str(MATCH_SECONDS)])
    # The router's UPnP list is read while the match runs: upnpc's discovery takes its time.
    if protocol == "UPnP":
        check(("%d" % PORT, "192.168.1.10:%d" % PORT) in upnp_listed(net, host_machine),
              "the router lists the mapping over UPnP")
    check(joiner.wait(MATCH_SECONDS + 30) == 0 and game.wait(MATCH_SECONDS + 30) == 0,
          "the match at the invite code %s was played through the forwarded port" % code)
    with open(host_trace) as h, open(join_trace) as j:
        check(h.read() == j.read(), "both machines' states were equal at every step")
    if protocol != "STUN":
        check(holds_within(lambda: PORT not in forwarded(net, home)),
              "the mapping is gone from the router's rules once hosting ended")
    if protocol == "UPnP":
        check(not upnp_listed(net, host_machine), "and from its UPnP list")
    with open(host_stats) as h, open(join_stats) as j:
        stats = {"host": json.load(h), "joiner": json.load(j)}
    # From "Host" to the joiner's first step: the joiner starts once the host has its invite.
    to_first_step = joined_at - hosted_at + stats["joiner"]["secondsToStart"]
    run = {"run": "router-" + protocol, "router": answer, "stats": stats,
           "hostToFirstStepSeconds": round(to_first_step, 3)}
    print(json.dumps(run))
    if results:
        with open(results, "a") as f:
            f.write(json.dumps(run) + "\n")


def terminated(net, out, results):
    home, host_machine, _ = home_and_away(net)
    start_miniupnpd(net, home, out, upnp=True)
    game, _, _ = host(net, host_machine, out, MATCH_SECONDS)
    answer = router_answer(game)
    check(answer["router"] == "opened" and PORT in forwarded(net, home),
          "the router forwards the port while the host waits")
    terminated_and_unmapped(net, home, game, "the host")
    check(not upnp_listed(net, host_machine), "and from the router's UPnP list")


def terminated_and_unmapped(net, router, game, who):
    """Ends `game` with SIGTERM and checks that `router` forwards its port no more."""
    game.send_signal(signal.SIGTERM)
    try:
        game.wait(START_SECONDS)
    except subprocess.TimeoutExpired:
        check(False, who + " ended on SIGTERM")
    check(holds_within(lambda: PORT not in forwarded(net, router)),
          "the mapping is gone after %s's SIGTERM" % who)


def game_terminated(net, out, results):
    home, host_machine, _ = home_and_away(net)
    start_miniupnpd(net, home, out, upnp=True)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from game_online import start_game  # noqa: E402
    # The game as game_online.py starts it, in the host machine's namespace.
    in_host = os.path.join(out, "cycle-arena-in-host")
    with open(in_host, "w") as f:
        f.write('#!/bin/sh\nexec ip netns exec %s %s "$@"\n' % (host_machine, GAME))
    os.chmod(in_host, 0o755)
    game, _, err = start_game(in_host, ASSETS, os.path.join(out, "game"), ["--host", str(PORT)])
    net.processes.append(game)
    opened = "Port %d opened on your router; your address is %s" % (PORT, home.public)
    check(holds_within(lambda: opened in open(err).read(), START_SECONDS),
          "the hosting game says: %s" % opened)
    check(PORT in forwarded(net, home), "the router forwards the port while the game hosts")
    print([l for l in open(err).read().splitlines() if "router" in l or "other player" in l])
    terminated_and_unmapped(net, home, game, "the game")


def silent_router(net, out, results):
    home, host_machine, _ = home_and_away(net)
    # A router that takes nothing addressed to itself and says nothing back: every ask waits
    # for its answer to the end.
    net.nft(home.name, "table inet quiet_router { chain input { type filter hook input priority 0; "
                       "policy drop; }; }")
    game, _, _ = host(net, host_machine, out, START_SECONDS)
    asked = time.monotonic()
    answer = router_answer(game)
    waited = (time.monotonic() - asked) * 1000
    check(answer["router"] == "silent", "no router answered")
    check(answer["ms"] <= ROUTER_MS + REPORT_SLACK_MS and waited <= ROUTER_MS + 1000,
          "the host gave up on it within %d ms (%d ms by its clock)" % (ROUTER_MS, answer["ms"]))
    check(answer["invite"].startswith("192.168.1.10:%d" % PORT),
          "the invite gives the host's local address: %s" % answer["invite"])
    game.send_signal(signal.SIGTERM)
    game.wait(START_SECONDS)


CASES = {
    "upnp-mapped-and-played": lambda net, out, results: mapped_and_played(net, out, "UPnP",
                                                                          results),
    "natpmp-mapped-and-played": lambda net, out, results: mapped_and_played(net, out, "NAT-PMP",
                                                                            results),
    "stun-address": lambda net, out, results: mapped_and_played(net, out, "STUN", results),
    "terminated": terminated,
    "game-terminated": game_terminated,
    "silent-router": silent_router,
}


def main():
    status = namespace_internet.isolated()
    if status is not None:
        return status
    global ARENA_NET, GAME, ASSETS, HOST_COMMAND
    ARENA_NET = os.path.abspath(sys.argv[1])
    case = sys.argv[2]
    options = dict(zip(sys.argv[3::2], sys.argv[4::2]))
    results = options.get("--results")
    GAME = options.get("--game") and os.path.abspath(options["--game"])
    ASSETS = options.get("--assets") and os.path.abspath(options["--assets"])
    # The host may be the Windows build's arena-net under Wine (WINEPREFIX from the caller).
    windows = options.get("--windows-host")
    HOST_COMMAND = [WINE, os.path.abspath(windows)] if windows else [ARENA_NET]
    with tempfile.TemporaryDirectory() as out, namespace_internet.Internet() as net:
        CASES[case](net, out, results)
    return 0


if __name__ == "__main__":
    sys.exit(main())
