#!/usr/bin/env python3
"""File > Export Video... in the real window under Xvfb, driven by xdotool: the replay chosen from
the list, the video's name typed in, the export written (pictures and sound) while the game
runs on; and an export stopped by Esc or by quitting the game, which leaves no file; and while a
replay (a run's or an online match's) is watched, an export that Esc leaves running (Esc pauses
the watching) and Delete stops.

    export_window_e2e.py --game build/cycle-arena --assets build --replays REPLAYS CASE
"""
import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from e2e import Display, Failure, Game, check, data_folder, poll_until  # noqa: E402
from export_check import long_online_replay  # noqa: E402

# File > Export Video... and the list's first row, in the 640 x 480 window.
FILE_MENU = (15, 9, "click")
WATCH_REPLAY = (40, 33, "click")
EXPORT_VIDEO = (40, 52, "click")
FIRST_REPLAY = (100, 74, "click")
# How long an export of a few seconds may take on a busy machine, seconds.
EXPORT_TIMEOUT = 180


# The one replay a case puts in the game's replay folder, named as the game names them.
REPLAY_NAME = "2026-12-22_11-01-38.jsonl"


def replay_folder(folder):
    replays = os.path.join(folder, "data", "cycle-arena", "replays")
    os.makedirs(replays, exist_ok=True)
    return replays


def put_replay(folder, source, passes_wanted=None):
    """The replay `source` in the game's replay folder, named and closed as the game records."""
    replays = replay_folder(folder)
    with open(source) as f:
        lines = [json.loads(text) for text in f if text.strip()]
    if passes_wanted is not None:
        lines = [lines[0], {"message": {"key": 27}}, {"repeat": passes_wanted}]
    frequency = lines[0].get("header", {}).get("counterFrequency", 1000000)
    passes = sum(line.get("repeat", 1) for line in lines if "header" not in line)
    ticks = sum(line.get("repeat", 1) * line.get("ticks", frequency // 60)
                for line in lines if "header" not in line)
    lines.append({"summary": {"passes": passes, "seconds": ticks / frequency, "score": [0, 0]}})
    with open(os.path.join(replays, REPLAY_NAME), "w") as out:
        for line in lines:
            out.write(json.dumps(line) + "\n")


def ask_export(game, video):
    """File > Export Video..., the first row, then the name typed over the one offered."""
    game.choose(FILE_MENU, EXPORT_VIDEO, FIRST_REPLAY)
    game.settle()
    game.display.run("xdotool", "type", "--delay", "20", video)
    game.settle(0.3)
    game.display.run("xdotool", "key", "Return")


def exports_running(game):
    found = subprocess.run(["pgrep", "-P", str(game.process.pid), "-x", "arena-export"],
                           capture_output=True, text=True)
    return found.stdout.split()


def process_ended(pid):
    """Whether process `pid` has ended: gone, or a zombie its parent has not waited for yet."""
    try:
        with open("/proc/%s/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def case_written(display, args):
    folder = data_folder(args.assets)
    put_replay(folder, os.path.join(args.replays, "mixed_pace.jsonl"))
    video = os.path.join(folder, "clip.mp4")
    game = Game(display, args.game, folder, args=["--no-record"])
    try:
        ask_export(game, video)
        game.wait_said("Video written to " + video, EXPORT_TIMEOUT)
        check(os.path.isfile(video) and not exports_running(game), "the export wrote " + video)
        check(game.process.poll() is None, "the game runs on beside the export")
        probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name",
                                "-of", "csv=p=0", video], capture_output=True, text=True)
        check(probe.stdout.split() == ["h264", "aac"],
              "the video holds H.264 pictures and AAC sound: %s" % probe.stdout.split())
    finally:
        game.stop()


def stopped_export(display, args, stop):
    """A long export started from the window, then stopped by `stop(game)`: it leaves nothing."""
    folder = data_folder(args.assets)
    # Ten minutes of play: far longer than the case waits.
    put_replay(folder, os.path.join(args.replays, "mixed_pace.jsonl"), passes_wanted=36000)
    before = sorted(os.listdir(folder))
    game = Game(display, args.game, folder, args=["--no-record"])
    try:
        ask_export(game, os.path.join(folder, "match.webm"))
        poll_until("the export runs", lambda: exports_running(game))
        export = exports_running(game)[0]
        stop(game)
        poll_until("the export has ended", lambda: not os.path.exists("/proc/%s" % export),
                   EXPORT_TIMEOUT)
        check(sorted(os.listdir(folder)) == before,
              "the stopped export left nothing: %s" % (set(os.listdir(folder)) - set(before)))
    finally:
        game.stop()


def escape(game):
    game.key("Escape")
    game.wait_said("Video export cancelled", EXPORT_TIMEOUT)
    check(game.process.poll() is None, "the game runs on")


def quit_game(game):
    game.key("F1")
    check(game.wait_exit() == 0, "F1 ends the game with status 0")


def case_cancelled(display, args):
    stopped_export(display, args, escape)


def case_quit(display, args):
    """The game quit while its export runs: the export stops too."""
    stopped_export(display, args, quit_game)


def stopped_while_watching(display, args, online):
    """Ten minutes of a replay exported and watched: an online match's watched from the start
    (--replay) and exported from the menu (the list offers it), or a run's exported from the menu
    and then watched from File > Watch Replay.... Esc pauses the watching, the export running
    on; Delete stops the export, the game and its watching going on, and nothing is written."""
    folder = data_folder(args.assets)
    if online:
        long_online_replay(os.path.join(replay_folder(folder), REPLAY_NAME))
    else:
        put_replay(folder, os.path.join(args.replays, "mixed_pace.jsonl"), passes_wanted=36000)
    before = sorted(os.listdir(folder))
    replay = os.path.join(replay_folder(folder), REPLAY_NAME)
    game = Game(display, args.game, folder,
                args=["--no-record"] + (["--replay", replay] if online else []))
    try:
        if online:
            game.still("the watching starts paused")
        ask_export(game, os.path.join(folder, "match.webm"))
        poll_until("the export runs", lambda: exports_running(game))
        export = exports_running(game)[0]
        if online:
            # The online watching starts paused, as the game does.
            game.key("Escape", hold=0.05)
        else:
            # The run's replay plays from its start: its recorded Esc set the run going.
            game.choose(FILE_MENU, WATCH_REPLAY, FIRST_REPLAY)
        game.moving("the watching goes")
        game.key("Escape", hold=0.05)
        game.still("Esc pauses the watching")
        check(os.path.exists("/proc/%s" % export) and "cancelled" not in game.said,
              "the export runs on past the watching's Esc")
        game.key("Delete", hold=0.05)
        poll_until("the export has ended", lambda: process_ended(export), EXPORT_TIMEOUT)
        check(sorted(os.listdir(folder)) == before,
              "the stopped export left nothing: %s" % (set(os.listdir(folder)) - set(before)))
        # A paused run's replay runs no pass until the window has an event: the bar tells of
        # the end at the next one.
        game.key("Escape", hold=0.05)
        game.moving("the watching goes on after the export stopped")
        game.wait_said("Video export cancelled", EXPORT_TIMEOUT)
        check(game.process.poll() is None, "the game runs on")
    finally:
        game.stop()


CASES = {"written": case_written, "cancelled": case_cancelled, "quit": case_quit,
         "watching-run": lambda display, args: stopped_while_watching(display, args, False),
         "watching-online": lambda display, args: stopped_while_watching(display, args, True)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--assets", required=True, help="the build folder")
    parser.add_argument("--replays", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    args.game, args.assets = os.path.abspath(args.game), os.path.abspath(args.assets)
    try:
        with Display() as display:
            CASES[args.case](display, args)
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAILED:", failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
