#!/usr/bin/env python3
"""Two real cycle-arena games play one online match on this machine, the host in a window of
SDL's offscreen driver (a real GL context on llvmpipe, the real SDL platform), the joiner on a
private Xvfb display, over loopback or through the UDP relay of online_runs.py. The match starts
paused; the joiner's Esc (xdotool) starts it. The host's computer rides player 1 against a
player 2 nobody steers, to 3 points. Both games must see the same points and the same winner, and
compare their state hashes (every second of the match's steps) without a difference.

Over loopback both games record the match as online replays: arena-net plays them again to the
same states, ending at the recorded scores.

A third game joining a match under way watches it; when the joiner quits, the host says the other
player left, pauses and keeps running, and the watcher, sent the rest of the match, says it is
over: its replay holds the very steps of the host's.

Through the relay with its link cut for 3 s once the match runs, both games say they wait for
the other player, then that it is back, and play the match on to the same points, their hashes
equal and their replays alike. Cut for 20 s, both wait, then say the connection was lost after
15 s of silence, before the link is back, and keep running; their replays agree up to the cut.

usage: game_online.py GAME ASSETS CASE
"""
import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from online_runs import LOOPBACK, LOST, WAITING, Relay, free_port, play_replay  # noqa: E402
import e2e  # noqa: E402

# The relay each case plays through: (delay ms, jitter ms, loss, repeat), or None for loopback.
CASES = {
    "game-loopback": None,
    "game-delay-50ms-2pc-loss": (50, 10, 0.02, 0.0),
    "game-cut-3s": (20, 0, 0.0, 0.0),
}
# The cases whose link is cut for this many seconds once the match runs.
CUTS = {"game-cut-3s": 3}
# A third game that joins a match under way to watch it, and a joiner that quits it.
LEAVE_CASE = "game-watched-and-left"
# The link cut for longer than a match waits (kSilenceLimitMilliseconds, 15 s): seconds.
LOST_CASE = "game-cut-20s"
LONG_CUT = 20
SILENCE_LIMIT = 15
# Seconds into the match at which the third game joins and, later, the joiner quits.
THIRD_AFTER = 3
LEAVE_AFTER = 8
POINTS = 3
# A point takes the computer about 15 s against a cycle that rides straight: the match ends
# well within this many seconds, or something is wrong.
MATCH_SECONDS = 150
POLL_SECONDS = 0.5
EXIT_SECONDS = 15
# A message of the network comes within this long (ENet gives up on a silent peer in 8 s).
START_SECONDS = 20
# How long an Esc is given to show in the joiner's trace before it is pressed again.
ESC_AGAIN_SECONDS = 8


def start_game(game, assets, folder, args, record=False, display=None, within=()):
    """The game in `folder`, holding links to the built data files, with a settings file of its
    own; its trace and stderr beside it. With `record` its replays go to its data folder. On
    `display` (an e2e.Display) when given, else in SDL's offscreen window; run by the command
    `within` (a network namespace's "ip netns exec NAME") when given."""
    os.makedirs(folder)
    for name in os.listdir(assets):
        if name.endswith((".bmp", ".WAV")):
            os.symlink(os.path.join(assets, name), os.path.join(folder, name))
    config = os.path.join(folder, "config")
    os.makedirs(os.path.join(config, "cycle-arena"))
    with open(os.path.join(config, "cycle-arena", "settings.json"), "w") as f:
        json.dump({"pointsToWin": POINTS}, f)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               LIBGL_ALWAYS_SOFTWARE="1", XDG_CONFIG_HOME=config,
               XDG_DATA_HOME=os.path.join(folder, "data"))
    env.pop("DISPLAY", None)
    if display:
        env.update(display.env(), SDL_VIDEODRIVER="x11")
    err = open(os.path.join(folder, "stderr"), "w")
    trace = os.path.join(folder, "trace")
    recording = [] if record else ["--no-record"]
    process = subprocess.Popen([*within, game, *recording, "--trace", trace, *args], cwd=folder,
                               env=env, stdout=subprocess.DEVNULL, stderr=err)
    return process, trace, os.path.join(folder, "stderr")


def points(trace):
    """Each change of score as (step, score 1, score 2), and the winners of the last pass."""
    changes, winners = [], []
    if not os.path.exists(trace):
        return changes, winners
    with open(trace) as f:
        for line in f:
            try:
                passed = json.loads(line)
            except json.JSONDecodeError:
                continue  # the line being written
            players = passed.get("players")
            if not players:
                continue
            score = (players[0]["score"], players[1]["score"])
            if not changes or changes[-1][1:] != score:
                changes.append((passed["lastFrameCounter"], *score))
            winners = [p["hasWon"] for p in players]
    return changes[1:], winners


def last_pass(trace):
    """The last whole pass of a trace."""
    last = {}
    with open(trace) as f:
        for line in f:
            try:
                last = json.loads(line)
            except json.JSONDecodeError:
                pass
    return last


def within(seconds, probe):
    """Whether probe() comes true within `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if probe():
            return True
        time.sleep(POLL_SECONDS)
    return False


def wait_for(path, text, seconds):
    """Whether the file at `path` comes to hold `text` within `seconds`."""
    return within(seconds, lambda: os.path.exists(path) and text in open(path).read())


def start_match(display, trace_path, stderr_path, failures):
    """The match starts paused: once the joiner says so, its Esc starts it."""
    if not wait_for(stderr_path, "the online match starts paused", START_SECONDS):
        failures.append("the joiner did not say the match starts paused")
        return
    found = subprocess.run(["xdotool", "search", "--name", "^EventLoop"], env=display.env(),
                           capture_output=True, text=True)
    window = found.stdout.split()[0] if found.stdout.split() else None
    if window is None:
        failures.append("the joiner's window was not found")
        return
    # Pressed again while the joiner's match still stands paused: a key sent before its window
    # has the keyboard is lost. Not sooner than ESC_AGAIN_SECONDS: on a busy machine the press
    # can take seconds to show in the trace, and a second press then pauses the match again.
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline and last_pass(trace_path).get("paused", True):
        display.run("xdotool", "windowfocus", "--sync", window)
        display.run("xdotool", "key", "Escape")
        until = time.monotonic() + ESC_AGAIN_SECONDS
        while time.monotonic() < until and last_pass(trace_path).get("paused", True):
            time.sleep(POLL_SECONDS / 5)
    if last_pass(trace_path).get("paused", True):
        failures.append("the joiner's Esc did not start the match")


def full_and_left(game, assets, out):
    failures = []
    port = free_port()
    host = start_game(game, assets, os.path.join(out, "host"),
                      ["--host", str(port), "--no-router", "--computer", "1:normal"], record=True)
    time.sleep(0.5)
    joiner = start_game(game, assets, os.path.join(out, "join"), ["--join", f"{LOOPBACK}:{port}"])
    # The third comes once the joiner is in the match, which a busy machine can take seconds to
    # start and connect: the joiner says so then.
    if not wait_for(joiner[2], "the online match starts paused", START_SECONDS):
        failures.append("the joiner did not say the match starts paused")
    time.sleep(THIRD_AFTER)
    third = start_game(game, assets, os.path.join(out, "third"),
                       ["--join", f"{LOOPBACK}:{port}"], record=True)
    if not wait_for(third[2], "watching the match", START_SECONDS):
        failures.append("the third game does not watch the match")
    time.sleep(LEAVE_AFTER - THIRD_AFTER)
    joiner[0].send_signal(signal.SIGTERM)
    if joiner[0].wait(timeout=EXIT_SECONDS) != 0:
        failures.append("the joiner did not quit cleanly")
    if not wait_for(host[2], "The other player left the match.", START_SECONDS):
        failures.append("the host did not say the other player left")
    if not wait_for(third[2], "The match is over.", START_SECONDS):
        failures.append("the watcher did not say the match is over")
    for who, (process, trace, _) in (("host", host), ("third game", third)):
        if process.poll() is not None:
            failures.append(f"the {who} ended")
            continue
        # The pause shows in the trace from the host's next pass on, a moment after it says so.
        if who == "host" and not within(START_SECONDS, lambda: last_pass(trace).get("paused")):
            failures.append("the host's match did not pause when the other player left")
        process.send_signal(signal.SIGTERM)
        if process.wait(timeout=EXIT_SECONDS) != 0:
            failures.append(f"the {who} did not quit cleanly")
    for who, (_, _, err) in (("host", host), ("joiner", joiner), ("third game", third)):
        print(f"{who}: {open(err).read().strip()}")
    # The step lines between the header (player, date) and the summary (why it ended).
    steps = []
    for who in ("host", "third"):
        replay = online_replay(os.path.join(out, who))
        steps.append(open(replay).read().splitlines()[1:-1] if replay else None)
    if steps[0] is None or steps[1] is None or not steps[0] or steps[0] != steps[1]:
        failures.append("the watcher's replay does not hold the host's steps: "
                        f"{[len(s) if s is not None else None for s in steps]} lines")
    return failures


def cut_for_good(game, assets, net, out):
    """LOST_CASE: the link cut once the match runs; both games wait and then lose the connection
    at the silence limit, before the link is back."""
    failures = []
    host_port = free_port()
    relay = Relay(host_port, 20, 0, 0.0, 0.0, seed=1)
    relay.start()
    host = start_game(game, assets, os.path.join(out, "host"),
                      ["--host", str(host_port), "--computer", "1:normal"], True)
    time.sleep(0.5)
    display = e2e.Display().__enter__()
    joiner = start_game(game, assets, os.path.join(out, "join"),
                        ["--join", f"{LOOPBACK}:{relay.port}"], True, display)
    games = (host, joiner)
    start_match(display, joiner[1], joiner[2], failures)
    relay.cut_now(LONG_CUT)
    cut_at = time.monotonic()
    for who, (_, _, err) in zip(("host", "joiner"), games):
        if not wait_for(err, WAITING, START_SECONDS):
            failures.append(f"the {who} did not say it waits for the other player")
    for who, (_, _, err) in zip(("host", "joiner"), games):
        if not wait_for(err, LOST, SILENCE_LIMIT + START_SECONDS):
            failures.append(f"the {who} did not say the connection was lost")
        elif time.monotonic() - cut_at < SILENCE_LIMIT:
            failures.append(f"the {who} lost the connection before {SILENCE_LIMIT} s of silence")
    if time.monotonic() - cut_at >= LONG_CUT:
        failures.append(f"the connection was lost only after the {LONG_CUT} s cut ended")
    for who, (process, _, _) in zip(("host", "joiner"), games):
        if process.poll() is not None:
            failures.append(f"the {who} ended")
            continue
        process.send_signal(signal.SIGTERM)
        if process.wait(timeout=EXIT_SECONDS) != 0:
            failures.append(f"the {who} did not quit cleanly")
    display.__exit__(None, None, None)
    relay.stop()
    for who in ("host", "join"):
        print(f"{who}: {open(os.path.join(out, who, 'stderr')).read().strip()}")
    return failures + check_game_replays(net, out, LOST)


def online_replay(folder):
    """The one online replay in the game's replay folder, or None."""
    replays = os.path.join(folder, "data", "cycle-arena", "replays")
    found = []
    for name in sorted(os.listdir(replays)) if os.path.isdir(replays) else []:
        with open(os.path.join(replays, name)) as f:
            if '"online"' in f.readline():
                found.append(os.path.join(replays, name))
    return found[0] if len(found) == 1 else None


def check_game_replays(net, out, end=None):
    """Both games' online replays play again alike to their recorded scores; each game quit at
    its own step, so the longer one goes on past the other. With `end`, each replay ends with
    that message instead of a winner."""
    failures, traces = [], []
    for who in ("host", "join"):
        replay = online_replay(os.path.join(out, who))
        if replay is None:
            failures.append(f"the {who} game left no online replay")
            continue
        code, err, trace = play_replay(net, replay, replay + ".trace")
        summary = json.loads(open(replay).read().splitlines()[-1])["summary"]
        print(f"{who}'s replay: {summary}")
        ends = [int(n) for n in trace[-1].split()[2:]] if trace else None
        if code != 0 or len(trace) != summary["steps"] or ends != summary["score"]:
            failures.append(f"the {who}'s replay played {len(trace)} steps to {ends}: {code} "
                            f"{err!r}, {summary}")
        if end is not None and summary["end"] != end:
            failures.append(f"the {who}'s replay ends with {summary['end']!r}")
        if end is None and max(summary["score"]) != POINTS:
            failures.append(f"the {who}'s replay ends at {summary['score']}")
        traces.append(trace)
    if len(traces) == 2 and traces[0][:len(traces[1])] != traces[1][:len(traces[0])]:
        failures.append("the two games' replays play differently")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("assets")
    parser.add_argument("case", choices=sorted(CASES) + [LEAVE_CASE, LOST_CASE])
    a = parser.parse_args()
    if a.case in (LEAVE_CASE, LOST_CASE):
        with tempfile.TemporaryDirectory() as out:
            if a.case == LEAVE_CASE:
                failures = full_and_left(a.game, a.assets, out)
            else:
                failures = cut_for_good(a.game, a.assets, os.path.join(a.assets, "arena-net"),
                                        out)
        for failure in failures:
            print("FAIL:", failure)
        return 1 if failures else 0
    failures = []
    with tempfile.TemporaryDirectory() as out:
        host_port = free_port()
        join_port = host_port
        relay = None
        if CASES[a.case]:
            relay = Relay(host_port, *CASES[a.case], seed=1)
            relay.start()
            join_port = relay.port
        record = relay is None or a.case in CUTS
        host = start_game(a.game, a.assets, os.path.join(out, "host"),
                          ["--host", str(host_port), "--no-router", "--computer", "1:normal"],
                          record)
        time.sleep(0.5)
        display = e2e.Display().__enter__()
        joiner = start_game(a.game, a.assets, os.path.join(out, "join"),
                            ["--join", f"{LOOPBACK}:{join_port}"], record, display)
        games = (host, joiner)
        start_match(display, joiner[1], joiner[2], failures)
        if a.case in CUTS:
            relay.cut_now(CUTS[a.case])
            for who, (_, _, err) in zip(("host", "joiner"), games):
                if not wait_for(err, WAITING, CUTS[a.case] + START_SECONDS):
                    failures.append(f"the {who} did not say it waits for the other player")
                if not wait_for(err, "the other player is back", START_SECONDS):
                    failures.append(f"the {who} did not say the other player is back")
        deadline = time.monotonic() + MATCH_SECONDS
        while time.monotonic() < deadline:
            time.sleep(POLL_SECONDS)
            if any(process.poll() is not None for process, _, _ in games):
                failures.append("a game ended by itself")
                break
            if all(any(points(trace)[1]) for _, trace, _ in games):
                break
        else:
            failures.append(f"no winner on both machines within {MATCH_SECONDS} s")
        for process, _, _ in games:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
        codes = [process.wait(timeout=EXIT_SECONDS) for process, _, _ in games]
        display.__exit__(None, None, None)
        if relay:
            relay.stop()
        errors = [open(err).read() for _, _, err in games]
        results = [points(trace) for _, trace, _ in games]
        for who, (changes, winners) in zip(("host", "joiner"), results):
            print(f"{who}: points at {changes}, winners {winners}")
        if codes != [0, 0]:
            failures.append(f"exit statuses {codes}")
        # A pass shows the steps its frame ran up to, so the two games' passes see a point a step
        # apart; the state hashes compare the steps themselves.
        scores = [([change[1:] for change in changes], winners) for changes, winners in results]
        if scores[0] != scores[1]:
            failures.append("the two games saw different points or winners")
        if results[0][0] and max(results[0][0][-1][1:]) != POINTS:
            failures.append(f"the match did not reach {POINTS} points: {results[0][0]}")
        for who, err in zip(("host", "joiner"), errors):
            print(f"{who}: {err.strip()}")
            if "differ" in err:
                failures.append(f"the {who} found the machines' states differ")
            report = [line for line in err.splitlines() if "online match:" in line]
            if not report or " 0 state hashes equal" in report[-1]:
                failures.append(f"the {who} compared no state hash: {err!r}")
            if "network: round trip" not in err:
                failures.append(f"the {who} did not report the network's figures: {err!r}")
        if record:
            failures += check_game_replays(os.path.join(a.assets, "arena-net"), out)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
