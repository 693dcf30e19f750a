#!/usr/bin/env python3
"""End-to-end runs of replays: the real game under Xvfb, driven by xdotool, records a run; its
own --trace must be byte-identical to arena-sim's trace of the recorded replay, and watching the
replay in the window (--replay, with --trace) must come out the same. An online match that two
arena-net machines recorded is watched to its end, paused on the way, and ends as recorded.

    replay_e2e.py --game build/cycle-arena --sim build/arena-sim [--net build/arena-net]
                  --assets build CASE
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
import time

import e2e
import xdnd
from e2e import (PLAYER1_CAMERA, PLAYER1_SKY_CAM, PLAYERS_MENU, Display, Failure, Game, check,
                 channel_levels, data_folder, poll_until)

# Seconds of play the long case drives, at least.
PLAY_SECONDS = 32
WATCH_TIMEOUT = 60


def replays_of(folder):
    return sorted(glob.glob(os.path.join(folder, "data", "cycle-arena", "replays", "*.jsonl")))


def sim_trace(sim, replay):
    with open(replay, "rb") as scenario:
        done = subprocess.run([sim], stdin=scenario, capture_output=True, timeout=WATCH_TIMEOUT)
    check(done.returncode == 0, "arena-sim reads the replay: %s" % done.stderr.decode().strip())
    return done.stdout


def read(path):
    with open(path, "rb") as f:
        return f.read()


def passes(trace):
    return [json.loads(line) for line in trace.splitlines() if line.startswith(b'{"pass"')]


def recorded_seconds(replay):
    lines = [json.loads(line) for line in read(replay).splitlines() if line.strip()]
    frequency = lines[0]["header"]["counterFrequency"]
    return sum(line.get("ticks", 0) * line.get("repeat", 1) for line in lines[1:]) / frequency


def compare_with_sim(args, folder, trace_path):
    found = replays_of(folder)
    check(len(found) == 1, "the run left one replay: %s" % found)
    game_trace = read(trace_path)
    check(game_trace == sim_trace(args.sim, found[0]),
          "the game's trace and arena-sim's trace of its replay are byte-identical (%d passes)"
          % len(passes(game_trace)))
    return found[0], game_trace


def play(game, seconds):
    """Turns from both players every so often: player 1 by mouse buttons, player 2 by keys."""
    end = time.time() + seconds
    turn = 0
    while time.time() < end:
        if turn % 2 == 0:
            button = "1" if turn % 4 == 0 else "3"
            game.display.run("xdotool", "mousedown", button)
            time.sleep(0.1)
            game.display.run("xdotool", "mouseup", button)
        else:
            game.key("comma" if turn % 3 else "period", hold=0.1)
        turn += 1
        time.sleep(0.6)


def case_record(display, args):
    folder = data_folder(args.assets)
    trace_path = os.path.join(folder, "game.trace")
    game = Game(display, args.game, folder, args=["--trace", trace_path])
    try:
        game.key("Escape")
        play(game, PLAY_SECONDS / 2)
        # A pause, a menu command while paused (the cursor is free then), play again.
        game.key("Escape")
        game.still("Esc pauses")
        game.choose(PLAYERS_MENU, PLAYER1_CAMERA, PLAYER1_SKY_CAM)
        display.run("xdotool", "mousemove", "320", "400")
        game.key("Escape")
        play(game, PLAY_SECONDS / 2)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
    finally:
        game.stop()
    replay, game_trace = compare_with_sim(args, folder, trace_path)
    states = passes(game_trace)
    seconds = recorded_seconds(replay)
    print("replay: %d bytes for %.1f s of counter, %d passes: %.0f KiB a minute"
          % (os.path.getsize(replay), seconds, len(states),
             os.path.getsize(replay) / 1024 / seconds * 60))
    check(seconds >= PLAY_SECONDS, "the run covers at least %d s" % PLAY_SECONDS)
    for k in (0, 1):
        check(any(s["players"][k]["headIndex"] > 0 for s in states), "player %d turned" % (k + 1))
    check(any(p["crashed"] for s in states for p in s["players"]), "a cycle crashed")
    check(states[-1]["menuChecks"]["40032"], "the menu command (Sky Cam) took effect")

    # Watching the replay at 4x speed (the live 4 sets it) reaches the same end, and stops there:
    # the recorded F1 is never carried out; Esc brings a local game, F1 ends it.
    watch_path = os.path.join(folder, "watch.trace")
    watcher = Game(display, args.game, folder, args=["--replay", replay, "--trace", watch_path])
    try:
        watcher.key("4", hold=0.05)
        watcher.wait_said("the replay is over", WATCH_TIMEOUT)
        check(watcher.process.poll() is None, "the recorded F1 does not end the watching game")
        finish_watching(watcher)
    finally:
        watcher.stop()
    check(len(replays_of(folder)) == 1, "watching records nothing new")
    watched = passes(read(watch_path))
    played = watched_part(states)
    end, watched_end = played[-1], watched[len(played) - 1]
    check([p["score"] for p in watched_end["players"]] == [p["score"] for p in end["players"]],
          "watching reaches the same final score %s" % [p["score"] for p in end["players"]])
    check([(p["x"], p["z"]) for p in watched_end["players"]] ==
          [(p["x"], p["z"]) for p in end["players"]], "and the same final positions")
    check(watched[:len(played)] == played,
          "the watching run's trace is the recording's up to its quit (%d passes; differs: %s)"
          % (len(played), first_difference(watched, played)))


def first_difference(watched, played):
    """Where the watched passes first differ from the played ones: the pass and its fields."""
    for k, (a, b) in enumerate(zip(watched, played)):
        if a != b:
            return "pass %d: %s" % (k, {f: (a.get(f), b.get(f)) for f in set(a) | set(b)
                                        if a.get(f) != b.get(f)})
    return "none in the first %d passes" % min(len(watched), len(played))


def watched_part(states):
    """The recorded passes a watching plays: all but the one that took F1 and the one after it
    that destroyed the window."""
    check(states[-1]["rendered"] is False and states[-2]["rendered"], "the run ended by its F1")
    return states[:-2]


def finish_watching(watcher):
    """At a replay's end: Esc brings a fresh local game (playable: a second Esc starts it), F1
    ends the game with status 0."""
    watcher.key("Escape", hold=0.05)
    watcher.settle(0.3)
    watcher.key("F1")
    check(watcher.wait_exit() == 0, "after the replay, Esc and F1 end the game with status 0")


def case_sigterm(display, args):
    folder = data_folder(args.assets)
    trace_path = os.path.join(folder, "game.trace")
    # Started from settings of the player's: the replay must start from them too.
    config = os.path.join(folder, "config")
    os.makedirs(os.path.join(config, "cycle-arena"))
    with open(os.path.join(config, "cycle-arena", "settings.json"), "w") as f:
        json.dump({"pointsToWin": 3, "darkness": True, "player2Camera": "sky cam",
                   "player1SnapCamera": False}, f)
    game = Game(display, args.game, folder, {"XDG_CONFIG_HOME": config},
                args=["--trace", trace_path])
    try:
        game.key("Escape")
        play(game, 3)
        game.process.send_signal(signal.SIGTERM)
        check(game.wait_exit() == 0, "SIGTERM ends the game as the close box does, status 0")
    finally:
        game.stop()
    replay, game_trace = compare_with_sim(args, folder, trace_path)
    states = passes(game_trace)
    check(states[0]["pointsToWin"] == 3 and states[0]["darkness"],
          "the run started from the player's settings")
    check(not states[-1]["paused"], "the game was stopped mid-round, not paused")
    check(recorded_seconds(replay) >= 3, "the replay holds the run to its end")


def case_computer(display, args):
    """A computer player's turns replay too: the seats go into the recording's header."""
    folder = data_folder(args.assets)
    trace_path = os.path.join(folder, "game.trace")
    game = Game(display, args.game, folder, args=["--computer", "2:hard", "--trace", trace_path])
    try:
        game.key("Escape")
        play(game, 6)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
    finally:
        game.stop()
    replay, game_trace = compare_with_sim(args, folder, trace_path)
    header = json.loads(read(replay).splitlines()[0])["header"]
    check(header.get("seats") == ["human", "hard"], "the header names the computer's seat")
    check(passes(game_trace)[-1]["players"][1]["headIndex"] > 0, "the computer turned")


def case_damaged(display, args):
    folder = data_folder(args.assets)
    header = {"header": {"version": 2, "counterFrequency": 1000, "counterStart": 0}}
    lines = [json.dumps(header), json.dumps({"ticks": 16, "messages": [{"key": 27}]})]
    lines += [json.dumps({"ticks": 16, "keys": [51]})] * 30
    good = "\n".join(lines) + "\n"
    cases = {
        "empty": ("", "the file is empty"),
        "future": (good.replace('"version": 2', '"version": 9'), "line 1: format version 9"),
        "foreign": ("GIF89a\x01\x00", "line 1:"),
    }
    deep = "[" * 100000 + "]" * 100000
    cases["too deep"] = (good.replace('"counterStart": 0', '"counterStart": 0, "settings": {"a": %s}' % deep),
                         "line 1: lists and objects are nested deeper than 16")
    cases["too long"] = ('{"ticks": 16' + " " * (1 << 20) + "}\n", "line 1: the line is longer than")
    # Not files to read at once: refused before anything is read, and never waited on.
    makers = {"folder": os.mkdir, "fifo": os.mkfifo}
    for name in makers:
        cases[name] = (None, "not a regular file")
    for name, (text, message) in cases.items():
        path = os.path.join(folder, name + ".jsonl")
        if text is None:
            makers[name](path)
        else:
            with open(path, "w") as f:
                f.write(text)
        done = subprocess.run([args.game, "--replay", path], cwd=folder, env=display.env(),
                              capture_output=True, text=True, timeout=WATCH_TIMEOUT)
        check(done.returncode == 2 and message in done.stderr,
              "%s replay: status 2 and %r on stderr (%r)" % (name, message, done.stderr.strip()))
    # Cut inside its 20th line: the 19 before it play, then the game holds until F1.
    cut = good.split("\n")
    truncated = "\n".join(cut[:19]) + "\n" + cut[19][:9]
    path = os.path.join(folder, "truncated.jsonl")
    with open(path, "w") as f:
        f.write(truncated)
    trace_path = os.path.join(folder, "truncated.trace")
    game = Game(display, args.game, folder, args=["--replay", path, "--trace", trace_path])
    try:
        game.settle(1.0)
        game.key("F1")
        check(game.wait_exit() == 0, "after the damaged line the game still quits by F1")
        stderr = game.process.stderr.read()
        check("line 20: not valid JSON" in stderr, "the damaged line is named: %r" % stderr.strip())
    finally:
        game.stop()
    # 18 whole pass lines played (line 1 is the header); then passes that add nothing, to quit.
    expected = subprocess.run([args.sim], input="\n".join(cut[:19]).encode(),
                              capture_output=True, timeout=WATCH_TIMEOUT).stdout
    watched = read(trace_path).splitlines()
    check(watched[:18] == expected.splitlines()[:18], "the lines before it played as recorded")


def case_takeover(display, args):
    """T while watching a recorded run makes the moment live: the seats play on from its state,
    and the new recording is the watched part followed by the new play, arena-sim's trace of it
    the taking-over game's own."""
    folder, replay, played, watch_path, watcher = watch_a_short_run(display, args, 8)
    try:
        watcher.moving("the watched run plays")
        taken = take_over(watcher)
    finally:
        watcher.stop()
    watched = read(watch_path)
    new = taken_over_replay(folder, replay, played, taken)
    check(sim_trace(args.sim, new) == watched,
          "arena-sim's trace of the new replay is the taking-over game's, byte for byte")
    states = passes(watched)
    check(states[:taken] == played[:taken],
          "up to the take-over the new replay gives the watched run's states (%d passes; differs: "
          "%s)" % (taken, first_difference(states[:taken], played[:taken])))
    check(len(states) > taken + 10, "and the new play after it (%d passes)" % (len(states) - taken))


def watch_a_short_run(display, args, seconds):
    """A run of `seconds` recorded and checked against arena-sim, then watched with a trace: its
    folder, replay and watched passes, the watching's trace path and the watching game."""
    folder = data_folder(args.assets)
    trace_path = os.path.join(folder, "game.trace")
    short_run(display, args, folder, ["--trace", trace_path], seconds=seconds)
    replay, game_trace = compare_with_sim(args, folder, trace_path)
    played = watched_part(passes(game_trace))
    watch_path = os.path.join(folder, "watch.trace")
    watcher = Game(display, args.game, folder, args=["--replay", replay, "--trace", watch_path])
    return folder, replay, played, watch_path, watcher


def take_over(watcher, timeline=False):
    """T, 3 s of play and F1: the pass the watching was taken over after. With `timeline`, the
    timeline shown before goes with the take-over."""
    watcher.key("t", hold=0.05)
    said = watcher.wait_said("taken over after pass", WATCH_TIMEOUT)
    taken = int(re.search(r"taken over after pass (\d+)", said).group(1))
    if timeline:
        poll_until("the timeline goes",
                   lambda: timeline_track(watcher.display.screenshot()) is None)
    play(watcher, 3)
    watcher.key("F1")
    check(watcher.wait_exit() == 0, "F1 ends the game that took over, status 0")
    return taken


def taken_over_replay(folder, replay, played, taken):
    """The one replay the take-over recorded, taken inside the watched run."""
    check(0 < taken < len(played), "taken over inside the watched run (pass %d of %d)"
          % (taken, len(played)))
    new = [path for path in replays_of(folder) if path != replay]
    check(len(new) == 1, "the take-over recorded one replay: %s" % new)
    return new[0]


# File > Watch Replay... and the list's first row (the newest replay), in the 640 x 480 window.
FILE_MENU = (15, 9, "click")
WATCH_REPLAY = (40, 33, "click")
FIRST_REPLAY = (100, 74, "click")


def short_run(display, args, folder, options=(), seconds=1):
    game = Game(display, args.game, folder, args=options)
    try:
        game.key("Escape")
        play(game, seconds)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
        return game.process.stderr.read()
    finally:
        game.stop()


def case_menu(display, args):
    folder = data_folder(args.assets)
    short_run(display, args, folder)
    recorded = replays_of(folder)
    check(len(recorded) == 1, "the short run left one replay")
    game = Game(display, args.game, folder)
    try:
        # The game starts paused, the cursor free: the menu takes clicks. Never played, it
        # leaves for the replay without asking, in the same program.
        game.choose(FILE_MENU, WATCH_REPLAY, FIRST_REPLAY)
        game.wait_said("the replay is over", WATCH_TIMEOUT)
        with open("/proc/%d/cmdline" % game.process.pid, "rb") as f:
            command = f.read().split(b"\0")
        check(b"--replay" not in command, "the same program watches it: %s" % command)
        finish_watching(game)
    finally:
        game.stop()
    check(len(replays_of(folder)) == 2, "the run that chose it was recorded, the watching not")


# The size the resized case gives its window (outer, menu bar included).
RESIZED = (800, 600)
# The question's first answer, "Watch the replay", in the dialog centred in the window.
WATCH_ANSWER = (320, 250, "click")


def window_size(display, window):
    geometry = display.run("xdotool", "getwindowgeometry", window)
    width, height = geometry.split("Geometry:")[1].split()[0].split("x")
    return int(width), int(height)


def case_resized(display, args):
    """A run whose window was resized replays at that size: the window follows the recorded
    sizes, and the views fill it as they did."""
    folder = data_folder(args.assets)
    trace_path = os.path.join(folder, "game.trace")
    game = Game(display, args.game, folder, args=["--trace", trace_path])
    try:
        display.run("xdotool", "windowsize", "--sync", game.window, *map(str, RESIZED))
        game.key("Escape")
        play(game, 2)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the recorded run")
    finally:
        game.stop()
    recorded = passes(read(trace_path))[-3]
    replay = replays_of(folder)[0]
    watch_path = os.path.join(folder, "watch.trace")
    watcher = Game(display, args.game, folder, args=["--replay", replay, "--trace", watch_path])
    try:
        watcher.wait_said("the replay is over", WATCH_TIMEOUT)
        size = window_size(display, watcher.window)
        print("recorded run: %dx%d views; the watching window: %dx%d"
              % (recorded["viewportWidth"], recorded["viewportHalfHeight"], *size))
        check(size == RESIZED, "the watching window has the recorded size %s" % (RESIZED,))
        finish_watching(watcher)
    finally:
        watcher.stop()
    watched = passes(read(watch_path))
    played = watched_part(passes(read(trace_path)))
    check(watched[len(played) - 1]["viewportWidth"] == recorded["viewportWidth"] and
          watched[len(played) - 1]["viewportHalfHeight"] == recorded["viewportHalfHeight"],
          "the watched views have the recorded size")


def case_ask(display, args):
    """Watch Replay... during a match asks first; the match goes on until the answer, and the
    answer watches the replay in the same program."""
    folder = data_folder(args.assets)
    short_run(display, args, folder)
    game = Game(display, args.game, folder)
    try:
        game.key("Escape")
        play(game, 1)
        game.key("Escape")
        game.settle(0.3)
        game.choose(FILE_MENU, WATCH_REPLAY, FIRST_REPLAY)
        check(game.process.poll() is None, "choosing a replay during a match ends nothing")
        e2e.wait_until(display, "a question stands over the game",
                       lambda: dialog_open(display), WATCH_TIMEOUT)
        game.choose(WATCH_ANSWER)
        game.wait_said("the replay is over", WATCH_TIMEOUT)
        finish_watching(game)
    finally:
        game.stop()


def dialog_open(display):
    """A dialog's light frame and text in the middle of the window."""
    pixels = display.screenshot().region(200, 200, 440, 280, step=2)
    return sum(1 for p in pixels if min(p) > 170) > 40


def case_pause(display, args):
    """Watching with a pause and single steps: the sound holds while paused, and the watched run
    still ends exactly as recorded."""
    folder = data_folder(args.assets)
    trace_path = os.path.join(folder, "game.trace")
    game = Game(display, args.game, folder, args=["--trace", trace_path])
    try:
        game.key("Escape")
        # Long enough that however late the watching's sound shows play, seconds are left.
        play(game, 8)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the recorded run")
    finally:
        game.stop()
    replay = replays_of(folder)[0]
    rate = 44100
    audio = os.path.join(folder, "audio.raw")
    watch_path = os.path.join(folder, "watch.trace")
    watcher = Game(display, args.game, folder,
                   {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio,
                    "SDL_AUDIO_FREQUENCY": str(rate)},
                   args=["--replay", replay, "--trace", watch_path])
    def written():
        return os.path.getsize(audio) / (4 * rate) if os.path.exists(audio) else 0.0

    def sounding():
        end = written()
        return end > 0.3 and sum(channel_levels(audio, rate, end - 0.2, end)) > 100

    try:
        # Into the recorded play, the engines running, early enough to leave seconds of it.
        poll_until("the replay plays: the engines sound", sounding)
        watcher.key("Escape", hold=0.05)
        poll_until("Esc pauses it: the engines stop", lambda: not sounding())
        paused_from = written()
        for _ in range(3):
            watcher.key("Right", hold=0.05)
        time.sleep(1.0)
        paused_to = written()
        watcher.key("Escape", hold=0.05)
        watcher.wait_said("the replay is over", WATCH_TIMEOUT)
        # Read before the local game opens the sound device anew (the disk driver starts its
        # file again then).
        left, right = channel_levels(audio, rate, paused_from, paused_to)
        loud = channel_levels(audio, rate, paused_to + 0.5, paused_to + 1.0)
        finish_watching(watcher)
    finally:
        watcher.stop()
    print("levels paused %.0f/%.0f, after resuming %.0f/%.0f" % (left, right, *loud))
    check(left + right < 5 and sum(loud) > 100, "the sound holds while paused and comes back")
    played = watched_part(passes(read(trace_path)))
    watched = passes(read(watch_path))
    check(watched[:len(played)] == played,
          "with a pause and steps the watching run's trace is still the recording's (differs: %s)"
          % first_difference(watched, played))


def case_folder(display, args):
    folder = data_folder(args.assets)
    short_run(display, args, folder, options=["--no-record"])
    check(replays_of(folder) == [], "--no-record records nothing")
    # A file where the replay folder would be made: one warning, and the game plays on.
    with open(os.path.join(folder, "data"), "w") as f:
        f.write("in the way\n")
    said = short_run(display, args, folder)
    ours = [line for line in said.splitlines() if line.startswith("cycle-arena: ")]
    check(len(ours) == 1 and "replay not recorded" in ours[0], "one warning line: %r" % ours)


def record_online_match(net, folder, steps):
    """Two arena-net machines over loopback play `steps` steps; the host's replay's path."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    common = ["--steps", str(steps), "--straight-after", "240", "--timeout", "40"]
    host_replay = os.path.join(folder, "host-online.jsonl")
    host = subprocess.Popen([net, "--host", str(port), "--bind", "127.0.0.1", "--record",
                             host_replay, *common])
    time.sleep(0.2)
    joined = subprocess.run([net, "--join", "127.0.0.1:%d" % port, *common], timeout=60)
    check(host.wait(timeout=60) == 0 and joined.returncode == 0, "arena-net played the match")
    return host_replay


def watch_online(display, args, folder, replay, seconds, pause_at=None):
    """Watches `replay` from Esc on for `seconds` (pausing for 2 s at `pause_at` s); its stderr
    and the last pass of its trace."""
    trace_path = replay + ".trace"
    game = Game(display, args.game, folder, args=["--replay", replay, "--trace", trace_path])
    try:
        game.key("Escape")
        if pause_at is not None:
            time.sleep(pause_at)
            game.key("Escape")
            time.sleep(2)
            game.key("Escape")
            seconds -= pause_at
        time.sleep(seconds)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the watching")
        stderr = game.process.stderr.read()
    finally:
        game.stop()
    return stderr, passes(read(trace_path))[-1]


def case_online(display, args):
    folder = data_folder(args.assets)
    steps = 960
    replay = record_online_match(args.net, folder, steps)
    lines = read(replay).decode().splitlines()
    summary = json.loads(lines[-1])["summary"]
    stderr, last = watch_online(display, args, folder, replay, steps / 120 + 4, pause_at=3)
    check("The online match's replay is over. arena-net played the match's last step." in stderr,
          "the watching played every step: %r" % stderr.strip())
    score = [p["score"] for p in last["players"]]
    check(score == summary["score"], "it ends at the recorded score %s: %s" % (summary["score"], score))
    check(replays_of(folder) == [], "watching records nothing")
    cut = os.path.join(folder, "cut-online.jsonl")
    with open(cut, "w") as f:
        f.write("\n".join(lines[:len(lines) // 3]) + "\n")
    stderr, _ = watch_online(display, args, folder, cut, steps / 120 / 3 + 3)
    check("it was cut short" in stderr, "a replay cut short says so: %r" % stderr.strip())


# The timeline's colours: its track and its played part.
TRACK = (70, 70, 80)
PLAYED = (90, 150, 230)


def near(colour, want, slack=8):
    return all(abs(a - b) <= slack for a, b in zip(colour, want))


def on_track_at(shot, x, y):
    return near(shot.pixel(x, y), TRACK) or near(shot.pixel(x, y), PLAYED)


def timeline_track(shot):
    """The timeline's track in a screenshot: its row and its left and right ends, or None."""
    for y in range(shot.height - 1, 0, -1):
        if not any(on_track_at(shot, x, y) for x in range(0, shot.width, 16)):
            continue
        def on_track(x):
            return on_track_at(shot, x, y)
        xs = [x for x in range(3, shot.width - 3) if on_track(x)]
        # The track stands inside the bar's margin; the bar's border runs the window's width.
        if len(xs) > shot.width // 3 and not on_track(2):
            return y, xs[0], xs[-1]
    return None


def played_fraction(shot, track):
    y, left, right = track
    played = [x for x in range(left, right + 1) if near(shot.pixel(x, y), PLAYED)]
    return (played[-1] - left) / (right - left) if played else 0.0


def case_timeline(display, args):
    """Watching an online replay shows the timeline along the window's bottom; a click on it
    seeks there, End goes to the end and Home back to the start; T takes over, and the timeline
    goes."""
    folder = data_folder(args.assets)
    replay = record_online_match(args.net, folder, 960)
    game = Game(display, args.game, folder, args=["--replay", replay])
    try:
        # The watching starts paused: the pointer is free and the bar takes clicks.
        track = poll_until("the timeline shows", lambda: timeline_track(display.screenshot()))
        y, left, right = track
        game.click(left + (right - left) * 3 // 4, y)
        poll_until("a click three quarters along seeks there",
                   lambda: 0.7 < played_fraction(display.screenshot(), track) < 0.8)
        game.key("End", hold=0.05)
        poll_until("End goes to the end",
                   lambda: played_fraction(display.screenshot(), track) > 0.98)
        game.key("Home", hold=0.05)
        poll_until("Home goes back to the start",
                   lambda: played_fraction(display.screenshot(), track) < 0.02)
        # T takes over: live play, recorded, and no timeline any more.
        game.key("t", hold=0.05)
        game.wait_said("the online replay taken over at step", WATCH_TIMEOUT)
        poll_until("the timeline goes", lambda: timeline_track(display.screenshot()) is None)
        game.key("Escape")
        game.moving("Esc sets the taken-over match going")
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game that took over")
    finally:
        game.stop()
    taken = replays_of(folder)
    check(len(taken) == 1, "the take-over recorded an online replay: %s" % taken)
    done = subprocess.run([args.net, "--play", taken[0]], capture_output=True, text=True,
                          timeout=WATCH_TIMEOUT)
    check(done.returncode == 0, "arena-net plays it to its summary: %r" % done.stderr.strip())


def without_pass_numbers(states):
    return [{k: v for k, v in state.items() if k != "pass"} for state in states]


def case_runtimeline(display, args):
    """Watching a run's replay shows the timeline too: End, Home, the arrows and a click seek,
    and a seek lands on the recorded state exactly: taken over after the seeks, the new replay
    gives the watched run's states up to the take-over and the taking-over game's own after it."""
    folder, replay, played, watch_path, watcher = watch_a_short_run(display, args, 12)
    try:
        track = poll_until("the timeline shows", lambda: timeline_track(display.screenshot()))
        watcher.key("End", hold=0.05)
        poll_until("End goes to the end",
                   lambda: played_fraction(display.screenshot(), track) > 0.98)
        watcher.key("Home", hold=0.05)
        poll_until("Home goes back to the start",
                   lambda: played_fraction(display.screenshot(), track) < 0.1)
        watcher.key("End", hold=0.05)
        poll_until("End again", lambda: played_fraction(display.screenshot(), track) > 0.98)
        # The replay is over at its end: Left jumps back into it, and it plays on from there.
        watcher.key("Left", hold=0.05)
        poll_until("Left goes back 5 s",
                   lambda: 0.3 < played_fraction(display.screenshot(), track) < 0.9)
        # The recorded run is in play there and held its pointer; the watcher's stays free all
        # the same: a click a quarter along the bar seeks there.
        y, left, right = track
        watcher.click(left + (right - left) // 4, y)
        poll_until("a click while the recorded run plays seeks there",
                   lambda: 0.15 < played_fraction(display.screenshot(), track) < 0.5)
        taken = take_over(watcher, timeline=True)
    finally:
        watcher.stop()
    again = passes(sim_trace(args.sim, taken_over_replay(folder, replay, played, taken)))
    check(again[:taken] == played[:taken],
          "up to the take-over the new replay gives the watched run's states (%d passes; "
          "differs: %s)" % (taken, first_difference(again[:taken], played[:taken])))
    after = len(again) - taken
    check(after > 10, "and the new play after it (%d passes)" % after)
    # The watching game's trace holds the seeks' passes too: its last ones are the new play.
    live = without_pass_numbers(passes(read(watch_path))[-after:])
    check(live == without_pass_numbers(again[taken:]),
          "the new play is the taking-over game's own, pass by pass (differs: %s)"
          % first_difference(live, without_pass_numbers(again[taken:])))

def case_drop(display, args):
    """What is dropped on the window: a text, and a file that is no replay, are refused in the
    window and the game goes on as it was; a replay is watched in the same program, as if chosen
    from the list."""
    folder = data_folder(args.assets)
    short_run(display, args, folder)
    replay = replays_of(folder)[0]
    stray = os.path.join(folder, "shopping list.txt")
    with open(stray, "w") as f:
        f.write("bread\nmilk\n")
    game = Game(display, args.game, folder)
    try:
        check(xdnd.drop(display.name, game.window, "a line of text", as_file=False),
              "the window takes a dropped text")
        game.wait_said("Only a replay file can be dropped on the window.", WATCH_TIMEOUT)
        check(xdnd.drop(display.name, game.window, stray), "the window takes a dropped file")
        said = game.wait_said(stray, WATCH_TIMEOUT)
        print("refused:", said.strip().splitlines()[-1])
        check("the replay is over" not in said, "neither is watched")
        check(xdnd.drop(display.name, game.window, replay), "the window takes the replay")
        game.wait_said("the replay is over", WATCH_TIMEOUT)
        finish_watching(game)
    finally:
        game.stop()
    check(len(replays_of(folder)) == 2, "the run that watched it was recorded, the watching not")


CASES = {"record": case_record, "drop": case_drop, "computer": case_computer, "sigterm": case_sigterm, "damaged": case_damaged,
         "menu": case_menu, "folder": case_folder, "pause": case_pause, "online": case_online,
         "resized": case_resized, "ask": case_ask, "takeover": case_takeover,
         "timeline": case_timeline, "runtimeline": case_runtimeline}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--net", help="arena-net, for the online case")
    parser.add_argument("--assets", required=True, help="the build folder")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    args.game, args.sim = os.path.abspath(args.game), os.path.abspath(args.sim)
    args.assets = os.path.abspath(args.assets)
    try:
        with Display() as display:
            CASES[args.case](display, args)
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAILED:", failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
