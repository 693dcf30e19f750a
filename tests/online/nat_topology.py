"""Two homes behind symmetric NAT and an "internet" between them, made of network namespaces on
this machine (nothing leaves it: the namespaces have no route out). The calling script runs
again inside a network and mount namespace of its own, which is the internet; inside it each
home router and each home machine is a named namespace (the names live in a /run/netns private
to that mount namespace), joined by veth pairs:

    host (192.168.1.2) - router1 (192.168.1.1 | 100.64.1.2) -+
                                                              internet (100.64.0.1, the server)
    joiner (192.168.2.2) - router2 (192.168.2.1 | 100.64.2.2) -+

Each router masquerades its home with random source ports: every destination sees another
port, so neither machine can be reached at an address the other could learn.
"""
import os
import subprocess
import sys

INSIDE = "CYCLE_ARENA_NAT_TOPOLOGY"
SERVER = "100.64.0.1"
HOMES = {"host": ("router1", "192.168.1", "100.64.1"), "joiner": ("router2", "192.168.2", "100.64.2")}


def run(*command):
    subprocess.run(command, check=True)


def within(namespace, command):
    """`command` run inside home namespace `namespace` ("host", "router1", ...)."""
    return ["ip", "netns", "exec", namespace] + command


def public_address(machine):
    """The address `machine`'s router shows the internet."""
    return HOMES[machine][2] + ".2"


def in_namespaces():
    """Runs the calling script again inside a network and mount namespace of its own; returns
    its exit status. Inside, `inside()` is true."""
    command = ["unshare", "--net", "--mount", "--propagation", "private"]
    if os.getuid() != 0:
        command.append("--map-root-user")
    env = dict(os.environ, **{INSIDE: "1"})
    return subprocess.run(command + [sys.executable] + sys.argv, env=env).returncode


def inside():
    return os.environ.get(INSIDE) == "1"


def build():
    """Makes the internet, the routers and the homes (inside the private namespaces only)."""
    os.makedirs("/run/netns", exist_ok=True)
    run("mount", "-t", "tmpfs", "netns", "/run/netns")
    run("ip", "link", "set", "lo", "up")
    run("ip", "addr", "add", SERVER + "/32", "dev", "lo")
    run("sysctl", "-q", "-w", "net.ipv4.ip_forward=1")
    for machine, (router, home, wan) in HOMES.items():
        for namespace in (router, machine):
            run("ip", "netns", "add", namespace)
            run(*within(namespace, ["ip", "link", "set", "lo", "up"]))
        run("ip", "link", "add", router + "-wan", "type", "veth", "peer", "name", "wan")
        run("ip", "link", "set", "wan", "netns", router)
        run("ip", "addr", "add", wan + ".1/24", "dev", router + "-wan")
        run("ip", "link", "set", router + "-wan", "up")
        run("ip", "link", "add", machine + "-lan", "type", "veth", "peer", "name", "lan")
        run("ip", "link", "set", "lan", "netns", machine)
        run("ip", "link", "set", machine + "-lan", "netns", router)
        r = lambda *c: run(*within(router, list(c)))
        m = lambda *c: run(*within(machine, list(c)))
        r("ip", "addr", "add", wan + ".2/24", "dev", "wan")
        r("ip", "link", "set", "wan", "up")
        r("ip", "addr", "add", home + ".1/24", "dev", machine + "-lan")
        r("ip", "link", "set", machine + "-lan", "up")
        r("ip", "route", "add", "default", "via", wan + ".1")
        r("sysctl", "-q", "-w", "net.ipv4.ip_forward=1")
        r("nft", "add table ip nat; "
          "add chain ip nat outward { type nat hook postrouting priority 100; }; "
          f"add rule ip nat outward oifname wan ip saddr {home}.0/24 masquerade random; "
          "add table ip filter; "
          "add chain ip filter through { type filter hook forward priority 0; policy drop; }; "
          "add rule ip filter through ct state established,related accept; "
          f"add rule ip filter through iifname {machine}-lan accept")
        m("ip", "addr", "add", home + ".2/24", "dev", "lan")
        m("ip", "link", "set", "lan", "up")
        m("ip", "route", "add", "default", "via", home + ".1")
