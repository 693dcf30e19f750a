#!/usr/bin/env python3
"""End-to-end runs of what a desktop player expects of the game: Esc with a menu open, the
instructions panel, pausing on focus loss, idle frame pacing, short clicks, fullscreen, the
volume, the settings file and rebinding. Each case runs the real binary on its own Xvfb display (e2e.py's
harness), with a settings folder of its own.

    desktop.py --game build/cycle-arena --assets build [--shim build/libkill_at_rename.so] CASE
"""
import argparse
import contextlib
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
from e2e import (BAR, HEIGHT, LOWER, UPPER, WIDTH, Failure, check, difference, distinct_colours,
                 text_pixels, wait_for_screen, poll_until)

# Where the menu's titles and entries lie in the 640 x 480 window (ImGui's layout).
OPTIONS_MENU = (190, BAR // 2, "click")
HELP_MENU = (244, BAR // 2, "click")
INSTRUCTIONS_ITEM = (270, 33, "click")
CONTROLS_ITEM = (220, 77, "click")
VOLUME_POPUP = (200, 33, "hover")
VOLUME_ROW = (300, 33, "pass")
VOLUME_HALF = (290, 67, "click")
# The Controls dialog, centred in the window: player 2's Turn Left line, and the box its text
# lies in.
PLAYER2_TURN_LEFT_LINE = (250, 257, "click")
PLAYER2_TURN_LEFT_TEXT = (160, 250, 510, 265)
# Paused, the game may draw at most this many frames a second (a display's refresh and a margin).
IDLE_FPS_LIMIT = 75
# The desktop around the 640 x 480 window on the 1024 x 768 screen.
OUTSIDE = (WIDTH + 8, 8, 1024, HEIGHT)


def stays_paused(game, what):
    """Checks that the views stand still, and still do a moment later."""
    shot = game.still()
    time.sleep(0.5)
    check(difference(shot.region(*UPPER), game.display.screenshot().region(*UPPER)) < 0.5, what)


def caption_rate(game):
    match = re.match(r"EventLoop - ([0-9.]+|inf) FPS", game.title())
    return float(match.group(1)) if match else None


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cameras_apart(game):
    """Plays a moment and says whether the two views differ: both cycles start alike, so until
    one turns they differ only by their cameras. Paused again afterwards."""
    apart = game.views_in_play()[0]
    print("views apart in play: %.2f" % apart)
    return apart > 8


def config_env():
    folder = tempfile.mkdtemp(prefix="cycle-arena-config-")
    return folder, {"XDG_CONFIG_HOME": folder}


def settings_file(folder):
    return os.path.join(folder, "cycle-arena", "settings.json")


@contextlib.contextmanager
def playing(display, args, extra_env=None, game_args=()):
    """The game running in a fresh data folder, stopped at the end whatever happened."""
    game = e2e.Game(display, args.game, e2e.data_folder(args.assets), extra_env, game_args)
    try:
        yield game
    finally:
        game.stop()


def quit_game(game):
    game.key("F1")
    check(game.wait_exit() == 0, "F1 ends the game with status 0")


def case_esc_menu(display, args):
    with playing(display, args) as game:
        before = game.still()
        popup = (0, BAR, 240, 70)
        game.choose(e2e.PLAYERS_MENU)
        wait_for_screen(display, "the Players popup is open",
                        lambda shot: difference(before.region(*popup), shot.region(*popup)) > 2)
        game.key("Escape")
        wait_for_screen(display, "Esc closes the popup",
                        lambda shot: difference(before.region(*popup), shot.region(*popup)) < 2)
        stays_paused(game, "and the game stays paused")
        game.key("Escape")
        game.moving("the next Esc starts play")
        quit_game(game)


def case_instructions(display, args):
    with playing(display, args) as game:
        before = game.still()
        game.choose(HELP_MENU, (250, 33, "pass"), INSTRUCTIONS_ITEM)
        display.run("xdotool", "mousemove", "1000", "700")
        wait_for_screen(display, "the instructions panel covers the views",
                        lambda shot: difference(before.region(*LOWER), shot.region(*LOWER)) > 2)
        shot = game.still()
        check(difference(before.region(*OUTSIDE), shot.region(*OUTSIDE)) == 0,
              "and stays inside the 640 x 480 window")
        time.sleep(0.5)
        check(difference(shot.region(*LOWER), display.screenshot().region(*LOWER)) < 0.5,
              "it stays open with the pointer away")
        if args.shots:
            e2e.save_window(shot, os.path.join(args.shots, "instructions.ppm"))
        game.key("Escape")
        wait_for_screen(display, "Esc closes it",
                        lambda shot: difference(before.region(*LOWER), shot.region(*LOWER)) < 2)
        stays_paused(game, "and the game stays paused")
        quit_game(game)


def case_focus(display, args):
    other = subprocess.Popen(["xlogo", "-geometry", "100x100+800+600"], env=display.env())
    try:
        with playing(display, args) as game:
            game.key("Escape")
            game.moving("Esc starts play")
            deadline = time.time() + e2e.START_TIMEOUT
            while True:
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "xlogo"],
                                       env=display.env(), capture_output=True, text=True)
                if found.stdout.split():
                    break
                if time.time() > deadline:
                    raise Failure("the other window did not appear")
                time.sleep(0.1)
            display.run("xdotool", "windowfocus", "--sync", found.stdout.split()[0])
            game.still("the game pauses when its window loses the keyboard")
            display.run("xdotool", "windowfocus", "--sync", game.window)
            game.settle(0.5)
            stays_paused(game, "and stays paused when it gets it back")
            game.key("Escape")
            game.moving("until Esc")
            quit_game(game)
    finally:
        other.kill()
        other.wait()


def case_idle(display, args):
    with playing(display, args) as game:
        game.settle(1.5)
        used = cpu_seconds(game.process.pid)
        time.sleep(2.0)
        used = (cpu_seconds(game.process.pid) - used) / 2.0
        rate = caption_rate(game)
        print("paused: %.2f cores, caption %s FPS" % (used, rate))
        check(rate is not None and rate <= IDLE_FPS_LIMIT,
              "paused, the game draws no faster than the display")
        quit_game(game)


def case_short_click(display, args):
    with playing(display, args) as game:
        # Press and release 1 ms apart: inside one frame.
        before, after = game.views_in_play(lambda: display.run(
            "xdotool", "mousedown", "1", "sleep", "0.001", "mouseup", "1"))
        check(after > before + e2e.TURNED, "a 1 ms click turns player 1")
        quit_game(game)


def window_size(display, window):
    out = display.run("xdotool", "getwindowgeometry", window)
    width, height = re.search(r"Geometry: (\d+)x(\d+)", out).groups()
    return int(width), int(height)


def case_fullscreen(display, args):
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=display.env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # Started before openbox manages the screen, the window would stay unmanaged and F11
        # could not fill the screen.
        poll_until("openbox manages the screen", lambda: e2e.window_manager_running(display))
        check_fullscreen(display, args)
    finally:
        manager.terminate()
        manager.wait()


def check_fullscreen(display, args):
    folder, env = config_env()
    with playing(display, args, env) as game:
        windowed = window_size(display, game.window)
        full_size = lambda: window_size(display, game.window) == (1024, 768)  # noqa: E731
        game.key("F11")
        poll_until("F11 fills the screen", full_size)
        wait_for_screen(display, "the lower view is drawn to the screen's corner",
                        lambda shot: distinct_colours(shot.region(700, 700, 1024, 768)) > 4)
        wait_for_screen(display, "and the upper view across the screen",
                        lambda shot: distinct_colours(shot.region(700, 300, 1024, 360)) > 4)
        game.key("F11")
        poll_until("F11 again gives the window back",
                   lambda: window_size(display, game.window) == windowed)
        wait_for_screen(display, "the views are drawn in the window again, not beyond it",
                        lambda shot: distinct_colours(shot.region(700, 650, 1024, 768, 8)) <= 2)
        display.run("xdotool", "keydown", "alt", "key", "Return", "keyup", "alt")
        poll_until("Alt+Enter fills the screen too", full_size)
        quit_game(game)
    with playing(display, args, env) as game:
        poll_until("after a restart the game is fullscreen again",
                   lambda: window_size(display, game.window) == (1024, 768))
        quit_game(game)


def case_volume(display, args):
    """Half volume from the menu halves what both engines send out, on both sides alike."""
    rate = 44100
    out = os.path.join(tempfile.mkdtemp(prefix="cycle-arena-audio-"), "audio.raw")
    env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": out, "SDL_AUDIO_FREQUENCY": str(rate)}
    with playing(display, args, env) as game:
        game.key("Escape")
        game.settle(1.5)
        game.key("Escape")
        game.settle(0.5)
        game.choose(OPTIONS_MENU, VOLUME_POPUP, VOLUME_ROW, VOLUME_HALF)
        display.run("xdotool", "mousemove", "320", "400")
        game.key("Escape")
        game.settle(1.5)
        quit_game(game)
    runs = e2e.loud_runs(out, rate)
    print("engine stretches:", ["%.2f-%.2f s" % r for r in runs])
    check(len(runs) == 2, "the engines run while playing and stop while paused")
    full = e2e.channel_levels(out, rate, runs[0][0] + 0.3, runs[0][1] - 0.2)
    half = e2e.channel_levels(out, rate, runs[1][0] + 0.3, runs[1][1] - 0.2)
    print("left/right levels: 100 %% %.0f/%.0f, 50 %% %.0f/%.0f" % (full + half))
    for side in (0, 1):
        check(abs(half[side] - full[side] / 2) < 0.1 * full[side],
              "at 50 % each side sounds at half its level")


def choose_sky_cam(game):
    game.choose(e2e.PLAYERS_MENU, e2e.PLAYER1_CAMERA, e2e.PLAYER1_SKY_CAM)
    game.display.run("xdotool", "mousemove", "320", "400")
    game.settle(0.3)


def case_settings(display, args):
    folder, env = config_env()
    with playing(display, args, env) as game:
        check(not cameras_apart(game), "both players start on the same camera")
        choose_sky_cam(game)
        check(cameras_apart(game), "Sky Cam changes player 1's view")
        quit_game(game)
    with open(settings_file(folder)) as saved:
        settings = json.load(saved)
    check(settings["player1Camera"] == "sky cam", "the settings file keeps player 1's camera")
    with playing(display, args, env) as game:
        check(cameras_apart(game), "after a restart player 1 is on Sky Cam")
        quit_game(game)
    with playing(display, args, env, ["--no-settings"]) as game:
        check(not cameras_apart(game), "--no-settings starts from the defaults")
        choose_sky_cam(game)
        quit_game(game)
    with open(settings_file(folder)) as saved:
        check(json.load(saved) == settings, "and writes nothing")


def case_damaged(display, args):
    folder, env = config_env()
    path = settings_file(folder)
    os.makedirs(os.path.dirname(path))
    with open(path, "w") as damaged:
        damaged.write('{"pointsToWin": 5, "player1Camera": "sky cam", "volume": 33')
    with open(path + ".bad", "w") as older:
        older.write("an older damaged file\n")
    with playing(display, args, env) as game:
        check(not cameras_apart(game), "a damaged file gives the defaults")
        quit_game(game)
        ours = [line for line in game.process.stderr.read().splitlines()
                if line.startswith("cycle-arena: ")]
        print("stderr:", ours)
        check(len(ours) == 1 and "settings.json" in ours[0], "and one line on stderr")
    with open(path + ".bad") as older:
        check(older.read() == "an older damaged file\n", "an earlier .bad file is kept")
    with open(path + ".bad.1") as moved:
        check(moved.read().startswith('{"pointsToWin"'), "the damaged file is moved aside")
    check(not os.path.exists(path), "nothing is written in its place before a change")

    # Readable, but with a value out of range: the rest still applies.
    with open(path, "w") as partly:
        json.dump({"player1Camera": "sky cam", "volume": 33}, partly)
    with playing(display, args, env) as game:
        check(cameras_apart(game), "what could be read still applies")
        quit_game(game)
        ours = [line for line in game.process.stderr.read().splitlines()
                if line.startswith("cycle-arena: ")]
        check(len(ours) == 1 and '"volume"' in ours[0], "and the line names what could not")
    check(os.path.exists(path + ".bad.2"), "that file is moved aside too")


def case_killed(display, args):
    folder, env = config_env()
    path = settings_file(folder)
    os.makedirs(os.path.dirname(path))
    old = {"player1Camera": "sky cam"}
    with open(path, "w") as saved:
        json.dump(old, saved)
    with open(path) as saved:
        old_text = saved.read()
    env["LD_PRELOAD"] = args.shim
    with playing(display, args, env) as game:
        game.choose(e2e.PLAYERS_MENU, e2e.PLAYER1_CAMERA, (270, 33, "click"))
        try:
            status = game.process.wait(timeout=e2e.WAIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the game was not stopped at the rename")
        check(status == -signal.SIGKILL, "the game was killed between the write and the rename")
    with open(path) as saved:
        check(saved.read() == old_text, "the old settings file is whole")
    # The new settings wait beside it under a fresh name of their own (settings.json.XXXXXX).
    beside = [name for name in os.listdir(os.path.dirname(path))
              if name.startswith("settings.json.") and name != "settings.json.bad"]
    check(len(beside) == 1, "one new file beside the old: %r" % beside)
    with open(os.path.join(os.path.dirname(path), beside[0])) as written:
        check(json.load(written)["player1Camera"] == "first person",
              "the new settings had been written beside it")


def case_rebind(display, args):
    folder, env = config_env()
    with playing(display, args, env) as game:
        game.choose(OPTIONS_MENU, CONTROLS_ITEM)
        shot = wait_for_screen(display, "the Controls dialog is open",
                               lambda shot: len(text_pixels(shot, PLAYER2_TURN_LEFT_TEXT)) > 100)
        if args.shots:
            e2e.save_window(shot, os.path.join(args.shots, "controls.ppm"))
        bound = text_pixels(shot, PLAYER2_TURN_LEFT_TEXT)
        game.choose(PLAYER2_TURN_LEFT_LINE)
        # The dialog takes the first key to go down after the line waits: one already held when
        # it starts waiting is no press.
        waiting = text_pixels(wait_for_screen(
            display, "the line waits for a key",
            lambda shot: len(text_pixels(shot, PLAYER2_TURN_LEFT_TEXT) ^ bound) > 30),
            PLAYER2_TURN_LEFT_TEXT)
        game.key("x")
        wait_for_screen(display, "the line takes X",
                        lambda shot: len(text_pixels(shot, PLAYER2_TURN_LEFT_TEXT) ^ waiting) > 30)
        game.key("Escape")
        stays_paused(game, "Esc closes the dialog and the game stays paused")
        turns_with(game, "x", True)
        quit_game(game)
    with open(settings_file(folder)) as saved:
        bindings = json.load(saved)["bindings"]
    keys = [b for b in bindings if b["player"] == 2 and b["action"] == "turn left"
            and b["device"] == "key"]
    check(keys == [{"player": 2, "action": "turn left", "device": "key", "code": 0x2D}],
          "the settings keep X for player 2's turn left")
    # After a restart, each key in a round of its own.
    for key, turns in (("comma", False), ("x", True)):
        with playing(display, args, env) as game:
            turns_with(game, key, turns)
            quit_game(game)


# The menu bar's free space, right of the menus, where the game's line of text stands.
BAR_LINE = (362, 2, WIDTH - 2, BAR - 2)
# Each wait for something the game shows, at most this long (seconds): a busy machine.
SHOW_TIMEOUT = 10
# "No game answered." comes within this long of the join (seconds).
NO_ANSWER_SECONDS = 5


def bar_text(display):
    """Light pixels in the menu bar's free space: some while a line of text stands there."""
    pixels = display.screenshot().region(*BAR_LINE, step=1)
    return sum(1 for p in pixels if min(p) > 150)


def shows_line(display, shown, what):
    e2e.wait_until(display, what, lambda: (bar_text(display) > 20) == shown, SHOW_TIMEOUT)


def case_start_line(display, args):
    """A first start says how to begin in the menu bar, gone after the first Esc; with two people
    nothing else stands there."""
    with playing(display, args) as game:
        shows_line(display, True, "before the first play the menu bar says how to begin")
        game.key("Escape")
        shows_line(display, False, "the first Esc takes the line away")
        game.key("Escape")
        shows_line(display, False, "and it does not come back with the pause")
        quit_game(game)


def case_seats(display, args):
    """Computer seats from the command line are never saved; a computer seat is always named in
    the menu bar; a lone person facing the computer has the whole window."""
    folder, env = config_env()
    with playing(display, args, env, ["--computer", "1:hard", "--computer", "2:easy"]) as game:
        game.key("Escape")
        shows_line(display, True, "both computer seats are named while they play")
        game.key("Escape")
        game.choose(e2e.PLAYERS_MENU, (140, 54, "hover"), (270, 54, "click"))  # a camera choice
        quit_game(game)
    with open(settings_file(folder)) as saved:
        kept = json.load(saved)
    check("player1Driver" not in kept and "player2Driver" not in kept,
          "the settings keep no driver: %s" % sorted(kept))
    with playing(display, args, env) as game:
        shows_line(display, True, "a plain start again says how to begin")
        game.key("Escape")
        shows_line(display, False, "and then nothing: both seats are people again")
        game.moving("the mouse's player plays")
        quit_game(game)
    with playing(display, args, None, ["--computer", "2:normal"]) as game:
        game.key("Escape")
        shows_line(display, True, "\"Player 2: Computer (Normal)\" stands in the menu bar")
        e2e.wait_until(display, "the lone person's view fills the window: both scores on top",
                       lambda: blue_in_upper_half(display), SHOW_TIMEOUT)
        if args.shots:
            e2e.save_window(display.screenshot(), os.path.join(args.shots, "lone-view.ppm"))
        game.key("Escape")
        game.choose(e2e.PLAYERS_MENU, e2e.SPLIT_SCREEN_ITEM)
        e2e.wait_until(display, "Split Screen gives player 2 its half again",
                       lambda: not blue_in_upper_half(display), SHOW_TIMEOUT)
        quit_game(game)


def blue_in_upper_half(display):
    """Player 2's blue score digits in the upper half: the window shows one view with both
    scores, not the split where the upper half is player 1's alone."""
    pixels = display.screenshot().region(0, BAR, WIDTH, BAR + 80, step=2)
    return sum(1 for r, g, b in pixels if b > 150 and r < 80 and g < 80) > 10


def case_no_answer(display, args):
    """Joining where nobody hosts says "No game answered." within 5 s, and the game plays on."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    with playing(display, args, None, ["--join", "127.0.0.1:%d" % port]) as game:
        started = time.time()
        game.wait_said("No game answered.", NO_ANSWER_SECONDS + SHOW_TIMEOUT)
        waited = time.time() - started
        print("\"No game answered.\" %.1f s after the window" % waited)
        check(waited <= NO_ANSWER_SECONDS, "it comes within %d s" % NO_ANSWER_SECONDS)
        check(game.process.poll() is None, "and the game plays on")
        quit_game(game)


def turns_with(game, key, expected):
    """Plays a moment from a round's start with `key` held, and checks whether player 2's view
    turned as `expected` says."""
    before, after = game.views_in_play(lambda: game.key(key))
    turned = after > before + e2e.TURNED
    check(turned == expected, "%s %s player 2" % (key, "turns" if expected else "no longer turns"))


CASES = {
    "esc-menu": case_esc_menu,
    "instructions": case_instructions,
    "focus": case_focus,
    "idle": case_idle,
    "short-click": case_short_click,
    "fullscreen": case_fullscreen,
    "settings": case_settings,
    "damaged": case_damaged,
    "killed": case_killed,
    "rebind": case_rebind,
    "volume": case_volume,
    "start-line": case_start_line,
    "seats": case_seats,
    "no-answer": case_no_answer,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--assets", required=True, help="the build folder")
    parser.add_argument("--shim", help="the library that kills the game at the settings' rename")
    parser.add_argument("--shots", help="folder to keep screenshots in")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    args.game = os.path.abspath(args.game)
    args.assets = os.path.abspath(args.assets)
    if args.shim:
        args.shim = os.path.abspath(args.shim)
    return e2e.run_on_display(CASES[args.case], args)


if __name__ == "__main__":
    sys.exit(main())
