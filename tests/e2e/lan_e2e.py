#!/usr/bin/env python3
"""Game > Join Online Game... in the real window under Xvfb, driven by xdotool, lists a game
hosted on the local network (a second game, on SDL's offscreen driver), and a double click on
it joins it: the match is played. The case runs in a network namespace of its own whose local
network is one veth pair: the host's beacons reach nothing outside it.

    lan_e2e.py --game build/cycle-arena --assets build
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

import e2e
from e2e import Failure, check
from online_e2e import GAME_MENU, JOIN_ITEM, offscreen_game, played_steps

INSIDE = "CYCLE_ARENA_LAN_E2E_NETNS"
# The dialog's field and the first row under it, in the 640 x 480 window (ImGui's layout): the
# dialog stands centred, so its rows cross the window's middle.
FIELD = (190, 228, 380, 244)
FIRST_ROW = (320, 259)
# Every wait is bounded.
LIST_TIMEOUT = 30
# How long an Esc is given to start the match before it is pressed again, seconds.
ESC_AGAIN = 3
# Below the dialog: the local game's lower view until the match's one view covers the window.
BELOW_DIALOG = (0, 300, e2e.WIDTH, e2e.HEIGHT)


def in_namespace():
    command = ["unshare", "--net"]
    if os.getuid() != 0:
        command.append("--map-root-user")
    script = ("ip link set lo up && ip link add lan0 type veth peer name lan1 && "
              "ip addr add 10.77.0.1/24 brd + dev lan0 && ip link set lan0 up && "
              "ip link set lan1 up && exec \"$@\"")
    env = dict(os.environ, **{INSIDE: "1"})
    return subprocess.run(command + ["sh", "-c", script, "sh", sys.executable] + sys.argv,
                          env=env).returncode


def start_host(args):
    """A game hosting on the default port, its player 1 the computer."""
    return offscreen_game(args, ["--host", "--computer", "1:normal"], subprocess.PIPE)


def case_join_listed(display, args):
    host = start_host(args)
    game = e2e.Game(display, args.game, e2e.data_folder(args.assets), args=["--no-record"])
    try:
        before = display.screenshot().region(*FIELD)
        game.choose(GAME_MENU, JOIN_ITEM)
        empty = e2e.wait_for_screen(
            display, "Join Online Game... opens its dialog",
            lambda shot: e2e.difference(before, shot.region(*FIELD)) > 2).region(*FIELD)
        # The host's beacon comes within a second; until it is listed the row is a line of text
        # that a click does nothing to. A click on a listed game puts its address in the field.
        deadline = time.time() + LIST_TIMEOUT
        filled = False
        while not filled and time.time() < deadline:
            game.click(*FIRST_ROW)
            filled = e2e.difference(empty, display.screenshot().region(*FIELD)) > 2
        check(filled, "a click on the game listed puts its address in the field")
        e2e.save_window(display.screenshot(), os.path.join(args.out, "join-lan.ppm"))
        game.display.run("xdotool", "key", "Return")
        # Joined, the match begins paused until either player's Esc, and the game says so. The
        # picture is no sign of it: the dialog closing changes the window too, and an Esc while
        # the game is still joining cancels the join.
        game.wait_said("the online match starts paused", max(1, deadline - time.time()))
        print("ok: Enter joins it: the match begins")
        # An Esc the window takes before the match is drawn is lost: pressed again until the
        # view moves, as a player would.
        moving = False
        while not moving and time.time() < deadline:
            game.key("Escape")
            until = min(deadline, time.time() + ESC_AGAIN)
            while not moving and time.time() < until:
                still = display.screenshot().region(*BELOW_DIALOG)
                moving = e2e.difference(still, display.screenshot().region(*BELOW_DIALOG)) > 2
        check(moving, "Esc starts it: the match runs in the window")
        game.key("F1")
        check(game.wait_exit() == 0, "F1 then ends the game with status 0")
        steps, _ = played_steps(game.said + game.process.stderr.read())
        check(steps > 0, "the joining game played %d steps of the match" % steps)
    finally:
        game.stop()
        host.kill()
        host.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--assets", required=True, help="the build folder")
    parser.add_argument("--out", default=tempfile.gettempdir(),
                        help="where the dialog's picture is kept")
    args = parser.parse_args()
    if os.environ.get(INSIDE) != "1":
        return in_namespace()
    args.game = os.path.abspath(args.game)
    try:
        with e2e.Display() as display:
            case_join_listed(display, args)
    except Failure as failure:
        print("FAILED:", failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
