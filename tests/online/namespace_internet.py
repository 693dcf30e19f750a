"""A small internet of network namespaces on one machine, for the online tests: an "internet"
namespace with a bridge, home routers on it (each a namespace with a public address on the
bridge and a private network behind nftables masquerade), and machines behind each router.
Nothing leaves the machine: the whole of it lives in a network namespace of its own, made by
`isolated()`, which the test enters first; the namespaces' names live in a private mount of
/run/netns there and go with it.

Deliberate: the internet uses 172.32.0.0/24, a public prefix just past the private 172.16/12.
A router refuses to forward for a public address that is private, reserved or carrier-grade
NAT (miniupnpd among them), so the internet's addresses must look public; inside the isolated
namespace no packet to them can leave the machine.

    with Internet() as net:
        home = net.router("home", 1, masquerade=True)
        host = net.machine(home, "host")
        net.popen(host, ["arena-net", ...])
"""
import ctypes
import os
import signal
import subprocess
import sys

INSIDE = "CYCLE_ARENA_NAMESPACE_INTERNET"
INTERNET_PREFIX = "172.32.0"
# The internet's own namespace, where its bridge and its servers are.
INTERNET = "internet"
# The internet namespace's own address on the bridge: the place for servers "out there".
INTERNET_SERVER = INTERNET_PREFIX + ".254"
PR_SET_PDEATHSIG = 1


def isolated():
    """Runs this script again inside a network and mount namespace of its own (as root, mapped
    when not root) unless it runs there already; returns the inner run's exit status, or None
    when this is the inner run."""
    if os.environ.get(INSIDE) == "1":
        return None
    command = ["unshare", "--net", "--mount", "--propagation", "private"]
    if os.getuid() != 0:
        command.append("--map-root-user")
    script = ("mkdir -p /run/netns && mount -t tmpfs netns /run/netns && "
              "ip link set lo up && exec \"$@\"")
    env = dict(os.environ, **{INSIDE: "1"})
    return subprocess.run(command + ["sh", "-c", script, "sh", sys.executable] + sys.argv,
                          env=env).returncode


def _die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def sh(command):
    subprocess.run(command, shell=True, check=True)


class Router:
    def __init__(self, name, public, lan):
        self.name = name
        self.public = public    # its address on the internet
        self.lan = lan          # "192.168.N": its private network's first three numbers
        self.gateway = lan + ".1"
        self.machines = 0


class Internet:
    """The namespaces and the processes started in them; close() (or leaving `with`) ends the
    processes and deletes the namespaces."""

    def __init__(self):
        self.namespaces = []
        self.processes = []
        self.routers = 0
        self.ns(INTERNET)
        sh(f"ip -n {INTERNET} link add br0 type bridge && ip -n {INTERNET} link set br0 up && "
           f"ip -n {INTERNET} addr add {INTERNET_SERVER}/24 dev br0")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def ns(self, name):
        sh(f"ip netns add {name} && ip -n {name} link set lo up")
        self.namespaces.append(name)
        return name

    def router(self, name, number, masquerade=True):
        """A home router `name` at 172.32.0.`number` on the internet with 192.168.`number`.0/24
        behind it; `masquerade`: its machines reach the internet through its address."""
        self.routers += 1
        r = Router(name, f"{INTERNET_PREFIX}.{number}", f"192.168.{number}")
        self.ns(name)
        sh(f"ip link add wan-{name} netns {INTERNET} type veth peer name wan0 netns {name} && "
           f"ip -n {INTERNET} link set wan-{name} master br0 up && "
           f"ip -n {name} addr add {r.public}/24 dev wan0 && ip -n {name} link set wan0 up && "
           f"ip -n {name} link add lan0 type bridge && "
           f"ip -n {name} addr add {r.gateway}/24 dev lan0 && ip -n {name} link set lan0 up && "
           f"ip netns exec {name} sysctl -qw net.ipv4.ip_forward=1")
        if masquerade:
            self.nft(name, f"""
table ip home_nat {{
    chain postrouting {{
        type nat hook postrouting priority 100; policy accept;
        oifname "wan0" ip saddr {r.lan}.0/24 masquerade
    }}
}}""")
        return r

    def machine(self, router, name):
        """A machine `name` on `router`'s private network (192.168.N.10, .11, ...), with the
        router as its default gateway. Its namespace's name."""
        address = f"{router.lan}.{10 + router.machines}"
        router.machines += 1
        self.ns(name)
        sh(f"ip link add eth-{name} netns {router.name} type veth peer name eth0 netns {name} && "
           f"ip -n {router.name} link set eth-{name} master lan0 up && "
           f"ip -n {name} addr add {address}/24 dev eth0 && ip -n {name} link set eth0 up && "
           f"ip -n {name} route add default via {router.gateway}")
        return name

    def nft(self, namespace, rules):
        subprocess.run(["ip", "netns", "exec", namespace, "nft", "-f", "-"], input=rules,
                       text=True, check=True)

    def run(self, namespace, args, **kwargs):
        return subprocess.run(["ip", "netns", "exec", namespace] + args, **kwargs)

    def popen(self, namespace, args, **kwargs):
        """Starts `args` in `namespace`; it is killed at close() and if this test dies."""
        process = subprocess.Popen(["ip", "netns", "exec", namespace] + args,
                                   preexec_fn=_die_with_parent, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait()
        for name in reversed(self.namespaces):
            subprocess.run(["ip", "netns", "delete", name], stderr=subprocess.DEVNULL)
        self.namespaces = []
