#!/usr/bin/env python3
"""Game > Host Online Game... in the real window under Xvfb, driven by xdotool: the port typed
into the dialog is the one the game hosts on, and an arena-net machine joins it and plays its
match to the end. Before that, Esc closes a dialog and nothing else, and a text that is not an
address is refused in the window.

The whole case runs in a network namespace of its own with only its loopback: the game hosts
on every address, and there is no address here but 127.0.0.1.

    online_e2e.py --game build/cycle-arena --net build/arena-net --assets build
"""
import argparse
import os
import socket
import subprocess
import sys
import time

import e2e
from e2e import BAR, HEIGHT, WIDTH, Failure, check, difference

# Where the Game popup and its online items lie in the 640 x 480 window (ImGui's layout).
GAME_MENU = (65, BAR // 2, "click")
HOST_ITEM = (100, 54, "click")
JOIN_ITEM = (100, 72, "click")
# The dialogs stand centred in the window: this box holds them.
DIALOG = (WIDTH // 2 - 120, HEIGHT // 2 - 50, WIDTH // 2 + 120, HEIGHT // 2 + 50)
# The joiner's match: 3 s of steps, and a bound on the whole of it.
JOIN_STEPS = 360
JOIN_TIMEOUT = 30
# Marks the run that is already inside its namespace.
INSIDE = "CYCLE_ARENA_ONLINE_E2E_NETNS"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def type_text(game, text):
    game.display.run("xdotool", "type", "--delay", "40", text)
    time.sleep(0.3)


def press(game, key):
    game.display.run("xdotool", "key", key)
    time.sleep(0.4)


def case_host(display, args):
    game = e2e.Game(display, args.game, e2e.data_folder(args.assets))
    try:
        paused = display.screenshot().region(*DIALOG)

        port = free_port()
        game.choose(GAME_MENU, JOIN_ITEM)
        check(difference(paused, display.screenshot().region(*DIALOG)) > 2,
              "Join Online Game... opens its dialog")
        type_text(game, "127.0.0.1:%d" % port)
        press(game, "Escape")
        check(difference(paused, display.screenshot().region(*DIALOG)) < 0.5,
              "Esc cancels the dialog, joins nothing and leaves the game paused: the views "
              "stand still")

        game.choose(GAME_MENU, JOIN_ITEM)
        type_text(game, "host:port")
        press(game, "Return")
        refused = display.screenshot().region(*DIALOG)
        check(difference(paused, refused) > 2, "a text that is not an address is refused")
        press(game, "Escape")
        check(difference(paused, display.screenshot().region(*DIALOG)) < 0.5,
              "Esc closes the refusal too, and the game is still paused")

        game.choose(GAME_MENU, HOST_ITEM)
        # The port offered is selected: what is typed replaces it.
        type_text(game, str(port))
        press(game, "Return")
        joiner = subprocess.run(
            [args.net, "--join", "127.0.0.1:%d" % port, "--steps", str(JOIN_STEPS),
             "--timeout", str(JOIN_TIMEOUT)],
            capture_output=True, text=True, timeout=JOIN_TIMEOUT + 10)
        check(joiner.returncode == 0,
              "an arena-net machine joins the port typed in and plays its match (%s)"
              % joiner.stderr.strip())
        game.settle()
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
    finally:
        game.stop()


def in_namespace():
    """Runs this script again in a network namespace of its own, its loopback up."""
    command = ["unshare", "--net"]
    if os.getuid() != 0:
        command.append("--map-root-user")
    script = "ip link set lo up && exec \"$@\""
    env = dict(os.environ, **{INSIDE: "1"})
    return subprocess.run(command + ["sh", "-c", script, "sh", sys.executable] + sys.argv,
                          env=env).returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--net", required=True, help="the arena-net machine that joins")
    parser.add_argument("--assets", required=True, help="the build folder")
    args = parser.parse_args()
    if os.environ.get(INSIDE) != "1":
        return in_namespace()
    args.game = os.path.abspath(args.game)
    args.net = os.path.abspath(args.net)
    args.assets = os.path.abspath(args.assets)
    return e2e.run_on_display(case_host, args)


if __name__ == "__main__":
    sys.exit(main())
