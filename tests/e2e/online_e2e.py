#!/usr/bin/env python3
"""Game > Host Online Game... in the real window under Xvfb, driven by xdotool: the port typed
into the dialog is the one the game hosts on, and a second game (on SDL's offscreen driver)
joins it there and plays. Before that, Esc closes a dialog and nothing else, a text that is not
an address is refused in the window, and a key held while a dialog is open is in no pass of the
game's recording.

The whole case runs in a network namespace of its own with only its loopback: the game hosts
on every address, and there is no address here but 127.0.0.1.

    online_e2e.py --game build/cycle-arena --assets build
"""
import argparse
import glob
import json
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

import e2e
from e2e import BAR, HEIGHT, WIDTH, Failure, check, difference, wait_for_screen

# Where the Game popup and its online items lie in the 640 x 480 window (ImGui's layout).
GAME_MENU = (65, BAR // 2, "click")
HOST_ITEM = (100, 54, "click")
JOIN_ITEM = (100, 72, "click")
# The dialogs stand centred in the window: this box holds them.
DIALOG = (WIDTH // 2 - 120, HEIGHT // 2 - 50, WIDTH // 2 + 120, HEIGHT // 2 + 50)
# How long a key is held: several frames.
HOLD = 0.4
# How long the two games play once their match has begun: a few of the state hashes they compare
# every second.
PLAY_SECONDS = 4
# What a game says on stderr when its online match begins.
MATCH_BEGAN = "the online match starts paused"
# How long the joining game may take to start, connect and greet on a busy machine.
START_TIMEOUT = 60
EXIT_TIMEOUT = 15
# The command Join Online Game... posts, and the key code of W (player 2 looks up with it), as
# the recording writes them.
JOIN_COMMAND = 40146
KEY_W = 0x11
# What a game says on stderr of the online match it played.
REPORT = re.compile(r"online match: (\d+) steps, .* (\d+) state hashes equal")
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


def keys_held(folder):
    """Whether W was held in the recording of the run in `folder`: in a pass before the first
    Join Online Game... command, and in one from that command on to the next message."""
    for path in glob.glob(os.path.join(folder, "data", "cycle-arena", "replays", "*.jsonl")):
        with open(path) as f:
            passes = [json.loads(line) for line in f if line.strip()][1:]
        messages = [p.get("messages", []) + ([p["message"]] if "message" in p else [])
                    for p in passes]
        opened = [i for i, m in enumerate(messages) if {"command": JOIN_COMMAND} in m]
        if not opened:
            continue
        closed = next((i for i in range(opened[0] + 1, len(passes)) if messages[i]),
                      len(passes))
        held = [KEY_W in p.get("keys", []) for p in passes]
        return any(held[:opened[0]]), any(held[opened[0]:closed])
    raise Failure("no recording holds the Join Online Game... command")


def offscreen_game(args, arguments, stderr):
    """A second game, started with `arguments`, in a window of SDL's offscreen driver and a
    settings and data folder of its own; its stderr to `stderr`."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               LIBGL_ALWAYS_SOFTWARE="1",
               XDG_CONFIG_HOME=tempfile.mkdtemp(prefix="cycle-arena-config-"))
    env.pop("DISPLAY", None)
    folder = e2e.data_folder(args.assets)
    env["XDG_DATA_HOME"] = os.path.join(folder, "data")
    return subprocess.Popen([args.game, "--no-record"] + arguments, cwd=folder, env=env,
                            stdout=subprocess.DEVNULL, stderr=stderr, text=True)


def start_joiner(args, port, stderr_path):
    """A second game joining 127.0.0.1:`port`, its stderr into the file at `stderr_path`."""
    return offscreen_game(args, ["--join", "127.0.0.1:%d" % port], open(stderr_path, "w"))


def played_steps(stderr):
    """The steps and the state hashes found equal of the match a game reports; (0, 0) without."""
    found = REPORT.findall(stderr)
    return tuple(int(n) for n in found[-1]) if found else (0, 0)


def case_host(display, args):
    folder = e2e.data_folder(args.assets)
    game = e2e.Game(display, args.game, folder)
    try:
        paused = game.still().region(*DIALOG)
        game.key("w", hold=HOLD)

        def dialog_open(what):
            wait_for_screen(display, what,
                            lambda shot: difference(paused, shot.region(*DIALOG)) > 2)

        def dialog_closed(what):
            wait_for_screen(display, what,
                            lambda shot: difference(paused, shot.region(*DIALOG)) < 0.5)

        port = free_port()
        game.choose(GAME_MENU, JOIN_ITEM)
        dialog_open("Join Online Game... opens its dialog")
        type_text(game, "127.0.0.1:%d" % port)
        game.key("w", hold=HOLD)
        press(game, "Escape")
        dialog_closed("Esc cancels the dialog, joins nothing and leaves the game paused: the "
                      "views stand still")

        game.choose(GAME_MENU, JOIN_ITEM)
        dialog_open("the dialog opens again")
        type_text(game, "host:port")
        press(game, "Return")
        dialog_open("a text that is not an address is refused")
        press(game, "Escape")
        dialog_closed("Esc closes the refusal too, and the game is still paused")

        game.choose(GAME_MENU, HOST_ITEM)
        dialog_open("Host Online Game... opens its dialog")
        # The port offered is selected: what is typed replaces it.
        type_text(game, str(port))
        press(game, "Return")
        joiner_err = os.path.join(folder, "joiner.err")
        joiner = start_joiner(args, port, joiner_err)
        try:
            # The match begins (paused, as every online match does) once the two have greeted;
            # its steps run from then on and the machines compare a state hash every second.
            deadline = time.time() + START_TIMEOUT
            began = False
            while not began and time.time() < deadline:
                check(joiner.poll() is None, "the joining game is still running")
                began = MATCH_BEGAN in open(joiner_err).read()
                time.sleep(0.1)
            check(began, "the joining game's match began")
            time.sleep(PLAY_SECONDS)
            check(joiner.poll() is None, "the joining game is still running")
            game.key("F1")
            check(game.wait_exit() == 0, "F1 ends the hosting game with status 0")
        finally:
            if joiner.poll() is None:
                joiner.send_signal(signal.SIGTERM)
            joiner.wait(timeout=EXIT_TIMEOUT)
            joined = open(joiner_err).read()
        hosted = game.process.stderr.read()
        before, during = keys_held(folder)
        check(before, "W held in the paused game is in the recording")
        check(not during, "W held in the dialog is not: the game read no key while it was open")
        steps, hashes = played_steps(hosted)
        print("host: %d steps, %d state hashes equal; joiner: %s" % (steps, hashes,
                                                                       played_steps(joined)))
        check(steps > 0 and hashes > 0,
              "the game hosted on the port typed in, and the joining game played there with it "
              "(host: %r, joiner: %r)" % (hosted.strip(), joined.strip()))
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
    parser.add_argument("--assets", required=True, help="the build folder")
    args = parser.parse_args()
    if os.environ.get(INSIDE) != "1":
        return in_namespace()
    args.game = os.path.abspath(args.game)
    args.assets = os.path.abspath(args.assets)
    return e2e.run_on_display(case_host, args)


if __name__ == "__main__":
    sys.exit(main())
