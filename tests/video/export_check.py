#!/usr/bin/env python3
"""One check of the video export: export_check.py CASE CYCLE_ARENA ARENA_SIM REPLAYS WORK
[ARENA_NET ONLINE_FRAMES], run in the build folder (where the game's images and sounds are).

  frames:FORMAT   a replay of uneven pace exported as .FORMAT, decoded with ffmpeg: one picture
                  per 1/60 s, each the pass arena-sim draws for that moment (PSNR >= 35 dB, and
                  closer to it than to the passes beside it), the sound track as long as the
                  pictures and not silent
  cancel:SIGNAL   an export stopped half way by SIGNAL leaves the old file as it was and nothing
                  else beside it
  refused         command lines and replays the export refuses, each with its line and no file
  online:FORMAT   an online match played by two arena-net machines over loopback with a third
                  watching: the host's replay (webm) or the watcher's (mp4) exported and decoded,
                  frame n the state after step 2n as online-frames draws it (the same measure as
                  frames:), its sound as long as the pictures; a copy marked as another build's
                  exported all the same, the watching's warning said
  online-cancel   a long online replay's export stopped by SIGTERM leaves nothing
"""
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time

# Decoded pictures must come this close to arena-sim's, both taken to the video's YUV 4:2:0:
# the codecs' loss at their bit rates. (In RGB the halved colour planes alone cost the thin
# coloured lines of the arena some 10 dB; a neighbouring pass is some 25 dB away.)
LEAST_PSNR_DB = 35.0
# The video's size when none is given: the size these checks export at.
WIDTH, HEIGHT = 1280, 720
FPS = 60
# How long any one program may take here, seconds; the export of a few seconds takes a few.
DEADLINE = 240


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=DEADLINE, **kwargs)


def pass_times(replay):
    """Each pass's counter time since the first pass, and the counter frequency."""
    frequency, times, now, first = 1000000, [], 0, True
    with open(replay) as lines:
        for text in lines:
            line = json.loads(text)
            if "header" in line:
                frequency = line["header"].get("counterFrequency", frequency)
                continue
            for _ in range(line.get("repeat", 1)):
                ticks = line.get("ticks", frequency // 60)
                if not first:
                    now += ticks
                first = False
                times.append(now)
    return times, frequency


def shown_pass(frame, times, frequency):
    """The pass video frame `frame` shows: the last one at or before frame / 60 s."""
    shown = 0
    for number, t in enumerate(times):
        if t * FPS <= frame * frequency:
            shown = number
    return shown


def psnr(a, b):
    result = run(["ffmpeg", "-hide_banner", "-nostats", "-i", a, "-i", b, "-lavfi",
                  "[0]format=yuv420p[a];[1]format=yuv420p[b];[a][b]psnr",
                  "-f", "null", "-"])
    found = re.search(r"average:(\S+)", result.stderr)
    if not found:
        fail("ffmpeg measured no PSNR of %s and %s: %s" % (a, b, result.stderr[-500:]))
    return float("inf") if found.group(1) == "inf" else float(found.group(1))


def sized_replay(replay, path):
    """The replay with the video's size as its window's, for arena-sim to draw."""
    with open(replay) as source, open(path, "w") as out:
        for text in source:
            line = json.loads(text)
            if "header" in line:
                line["header"]["clientSize"] = [WIDTH, HEIGHT]
            out.write(json.dumps(line) + "\n")


def stream_seconds(video, kind):
    result = run(["ffprobe", "-v", "error", "-select_streams", kind, "-count_frames",
                  "-show_entries", "stream=nb_read_frames,codec_name:format=duration", "-of",
                  "json", video])
    if result.returncode != 0:
        fail("ffprobe cannot read %s: %s" % (video, result.stderr))
    return json.loads(result.stdout)


def export(game, replay, video):
    """The replay exported at the default size, with its progress up to 100%: the video."""
    result = run([game, "--export-video", replay, video])
    if result.returncode != 0 or not os.path.isfile(video):
        fail("the export failed (%d): %s" % (result.returncode, result.stderr[-1000:]))
    if "export: 100%" not in result.stderr:
        fail("the export showed no progress up to 100%: " + result.stderr[-300:])
    return video


def check_frames(form, game, sim, replays, work):
    replay = os.path.join(replays, "mixed_pace.jsonl")
    video = export(game, replay, os.path.join(work, "clip." + form))
    times, frequency = pass_times(replay)
    frames = times[-1] * FPS // frequency + 1
    decoded = decode(video, work, frames, "one per 1/60 s of the replay")
    # Frames in each pace of the replay: 60, 120, 30 and 40 passes a second, and the end.
    chosen = [30, 75, 130, 170, 215, frames - 1]
    wanted = set()
    for frame in chosen:
        shown = shown_pass(frame, times, frequency)
        wanted.update(range(max(0, shown - 2), min(len(times), shown + 3)))
    sized = os.path.join(work, "sized.jsonl")
    sized_replay(replay, sized)
    images = os.path.join(work, "images")
    with open(sized) as stdin:
        drawn = run([sim, "--render", images, "--render-passes",
                     ",".join(str(p) for p in sorted(wanted))], stdin=stdin)
    if drawn.returncode != 0:
        fail("arena-sim --render failed: " + drawn.stderr)
    for frame in chosen:
        shown = shown_pass(frame, times, frequency)
        beside = [n for n in sorted(wanted)
                  if abs(n - shown) <= 2 and times[n] != times[shown]]
        check_shown(frame, decoded, images, shown, beside, "pass")
    check_sound(video, frames / FPS)


def decode(video, work, frames, why):
    """The video's pictures as PNG files in a folder of `work`, checked to be `frames` (`why`
    says whence that number)."""
    decoded = os.path.join(work, "decoded")
    os.makedirs(decoded)
    got = run(["ffmpeg", "-hide_banner", "-v", "error", "-i", video, "-vsync", "passthrough",
               os.path.join(decoded, "%06d.png")])
    if got.returncode != 0:
        fail("ffmpeg cannot decode %s: %s" % (video, got.stderr))
    count = len(os.listdir(decoded))
    if count != frames:
        fail("%d pictures decoded, %d expected (%s)" % (count, frames, why))
    return decoded


def check_shown(frame, decoded, images, shown, beside, unit):
    """Decoded frame `frame` is drawing `shown` (images/pass-NNNNNN.png) within the codec's loss,
    and closer to it than to the drawings `beside` it; `unit` names what is drawn (pass, step)."""
    picture = os.path.join(decoded, "%06d.png" % (frame + 1))
    scores = {n: psnr(picture, os.path.join(images, "pass-%06d.png" % n)) for n in beside}
    own = psnr(picture, os.path.join(images, "pass-%06d.png" % shown))
    print("frame %d shows %s %d: PSNR %.1f dB; the %ss beside it %s" %
          (frame, unit, shown, own, unit, {n: round(v, 1) for n, v in scores.items()}))
    if own < LEAST_PSNR_DB:
        fail("frame %d is %.1f dB from %s %d, less than %.0f dB" %
             (frame, own, unit, shown, LEAST_PSNR_DB))
    closer = [n for n, v in scores.items() if v >= own]
    if closer:
        fail("frame %d is as close to %ss %s as to %s %d, the one it shows" %
             (frame, unit, closer, unit, shown))


def check_sound(video, picture_seconds):
    """The video's sound track: there, as long as the pictures, not silent."""
    sound = stream_seconds(video, "a")
    if not sound.get("streams"):
        fail("the video has no sound track")
    audio = run(["ffmpeg", "-hide_banner", "-nostats", "-i", video, "-map", "0:a", "-af",
                 "volumedetect,ebur128", "-f", "null", "-"])
    length = re.findall(r"time=(\d+):(\d+):([\d.]+)", audio.stderr)
    mean = re.search(r"mean_volume: (\S+) dB", audio.stderr)
    samples = re.search(r"n_samples: (\d+)", audio.stderr)
    if not samples or not mean:
        fail("ffmpeg measured no sound: " + audio.stderr[-500:])
    seconds = int(samples.group(1)) / 2 / 48000
    print("sound: %.3f s for %.3f s of pictures, mean volume %s dB" %
          (seconds, picture_seconds, mean.group(1)))
    # Opus and AAC pad the sound to whole codec frames (20 ms, 1024 samples) and their decoders
    # skip the codecs' start-up samples, so the decoded length varies by a frame or two.
    if abs(seconds - picture_seconds) > 0.05:
        fail("the sound lasts %.3f s, the pictures %.3f s" % (seconds, picture_seconds))
    if float(mean.group(1)) < -50.0:
        fail("the sound track is silent (mean volume %s dB)" % mean.group(1))


LOOPBACK = "127.0.0.1"
# The online match the online checks record: steps (120 a second).
ONLINE_STEPS = 480
STEPS_PER_FRAME = 2


def port_bound(port):
    """Whether something on this machine holds UDP `port` on loopback."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.bind((LOOPBACK, port))
        except OSError:
            return True
    return False


def record_online(arena_net, work):
    """A match of ONLINE_STEPS between a host and a joiner over loopback, a watcher watching it
    from the start: the host's replay and the watcher's."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind((LOOPBACK, 0))
        port = s.getsockname()[1]
    replays = {who: os.path.join(work, who + ".jsonl") for who in ("host", "watcher")}
    common = ["--steps", str(ONLINE_STEPS), "--timeout", "60"]
    host = subprocess.Popen([arena_net, "--host", str(port), "--bind", LOOPBACK, "--record",
                             replays["host"]] + common, stderr=subprocess.PIPE, text=True)
    end = time.monotonic() + DEADLINE
    while not port_bound(port):
        if host.poll() is not None or time.monotonic() > end:
            host.kill()
            fail("the host never took its port: " + host.communicate()[1])
        time.sleep(0.02)
    others = [subprocess.Popen([arena_net, "--join", "%s:%d" % (LOOPBACK, port)] + common,
                               stderr=subprocess.PIPE, text=True),
              subprocess.Popen([arena_net, "--watch", "%s:%d" % (LOOPBACK, port), "--record",
                                replays["watcher"]] + common, stderr=subprocess.PIPE, text=True)]
    for machine in [host] + others:
        _, err = machine.communicate(timeout=DEADLINE)
        if machine.returncode != 0:
            fail("arena-net %s ended with %d: %s" % (machine.args[1], machine.returncode, err))
    return replays


def check_online(form, game, arena_net, online_frames, work):
    replays = record_online(arena_net, work)
    replay = replays["host" if form == "webm" else "watcher"]
    video = export(game, replay, os.path.join(work, "match." + form))
    with open(replay) as lines:
        steps = json.loads(lines.readlines()[-1])["summary"]["steps"]
    # Frame n shows the state after step 2n; the last frame the last step.
    frames = (steps + STEPS_PER_FRAME - 1) // STEPS_PER_FRAME + 1
    decoded = decode(video, work, frames, "one per two steps and the start")
    chosen = [0, 1, 60, 150, frames - 1]
    wanted = set()
    for frame in chosen:
        step = min(frame * STEPS_PER_FRAME, steps)
        wanted.update(s for s in (step - 2, step, step + 2) if 0 <= s <= steps)
    images = os.path.join(work, "images")
    drawn = run([online_frames, replay, images, "%dx%d" % (WIDTH, HEIGHT)] +
                [str(s) for s in sorted(wanted)])
    if drawn.returncode != 0:
        fail("online-frames failed: " + drawn.stderr)
    for frame in chosen:
        step = min(frame * STEPS_PER_FRAME, steps)
        beside = [s for s in (step - 2, step + 2) if s in wanted]
        check_shown(frame, decoded, images, step, beside, "step")
    check_sound(video, frames / FPS)
    if form == "webm":
        check_other_build(game, replay, work)


def check_other_build(game, replay, work):
    """A replay another build recorded is exported as watching plays it, with its warning."""
    other = os.path.join(work, "other-build.jsonl")
    with open(replay) as source, open(other, "w") as out:
        for number, text in enumerate(source):
            line = json.loads(text)
            if number == 0:
                line["header"]["online"]["fingerprint"] = "0123456789abcdef"
            out.write(json.dumps(line) + "\n")
    video = os.path.join(work, "other-build.webm")
    result = run([game, "--export-video", other, video, "--size", "320x180"])
    print("another build's replay: %d %s" % (result.returncode, result.stderr.strip()[-300:]))
    if result.returncode != 0 or not os.path.isfile(video):
        fail("another build's replay was not exported: " + result.stderr[-500:])
    if "computes differently" not in result.stderr:
        fail("the export did not warn of another build's replay: " + result.stderr[-500:])


def long_online_replay(path):
    """Ten minutes of an online match with nobody turning: far longer than any check waits."""
    steps = 10 * 60 * 120
    header = {"online": {"version": 1, "player": 1, "pointsToWin": 3, "darkness": False,
                         "stepsPerSecond": 120, "fingerprint": "0123456789abcdef",
                         "started": "2026-12-22T11:01:38Z", "soundSteps": [12] * 9}}
    with open(path, "w") as out:
        out.write(json.dumps({"header": header}) + "\n")
        out.write(json.dumps({"inputs": [{}, {}], "repeat": steps}) + "\n")
        out.write(json.dumps({"summary": {"steps": steps, "seconds": steps / 120,
                                          "score": [0, 0], "end": "The match was left."}}) +
                  "\n")


def long_replay(path):
    """Two computer players for ten minutes of play: far longer than any check waits."""
    with open(path, "w") as out:
        out.write(json.dumps({"header": {"seats": ["normal", "normal"]}}) + "\n")
        out.write(json.dumps({"message": {"key": 27}}) + "\n")
        out.write(json.dumps({"repeat": 36000}) + "\n")


def check_cancel(signal_name, game, work, make_replay=long_replay):
    replay = os.path.join(work, "long.jsonl")
    make_replay(replay)
    videos = os.path.join(work, "videos")
    os.makedirs(videos)
    video = os.path.join(videos, "match.webm")
    with open(video, "wb") as old:
        old.write(b"the video made before")
    export = subprocess.Popen([game, "--export-video", replay, video, "--size", "320x180"],
                              stderr=subprocess.PIPE, text=True)
    end = time.monotonic() + DEADLINE
    progress = ""
    while "export: 2%" not in progress:
        line = export.stderr.readline()
        if not line or time.monotonic() > end:
            export.kill()
            fail("the export showed no progress to 2%: " + progress[-300:])
        progress += line
    export.send_signal(getattr(signal, signal_name))
    try:
        status = export.wait(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        export.kill()
        fail("the export did not stop on " + signal_name)
    rest = export.stderr.read()
    if status != 3 or "cancelled" not in rest:
        fail("the cancelled export ended with %d: %s" % (status, rest))
    with open(video, "rb") as kept:
        if kept.read() != b"the video made before":
            fail("the cancelled export changed the old video")
    if os.listdir(videos) != ["match.webm"]:
        fail("the cancelled export left files beside the video: %s" % os.listdir(videos))


def check_refused(game, replays, work):
    replay = os.path.join(replays, "mixed_pace.jsonl")
    damaged = os.path.join(work, "damaged.jsonl")
    with open(damaged, "w") as out:
        out.write('{"header": {"counterFrequency": 600}}\n{"repeat": 10}\n{"ticks": "many"}\n')
    online = os.path.join(work, "online.jsonl")
    long_online_replay(online)
    with open(online) as lines:
        header = lines.readline()
    with open(online, "w") as out:
        out.write(header + '{"inputs": [{}, {}], "repeat": 10}\n{"inputs": [{"yaw": "far"}]}\n')
    miscounted = os.path.join(work, "miscounted.jsonl")
    with open(miscounted, "w") as out:
        out.write(header + '{"inputs": [{}, {}], "repeat": 10}\n'
                  '{"summary": {"steps": 12, "seconds": 0.1, "score": [0, 0], "end": "left"}}\n')
    videos = os.path.join(work, "videos")
    os.makedirs(videos)
    out = os.path.join(videos, "clip")
    cases = [
        # arguments, exit status, what the line says
        ([replay, out + ".avi"], 2, "must end in .webm"),
        ([replay, out + ".webm", "--size", "641x360"], 2, "--size wants"),
        ([replay, out + ".webm", "--size", "big"], 2, "--size wants"),
        ([replay], 2, "--export-video needs"),
        ([os.path.join(work, "none.jsonl"), out + ".webm"], 1, "cannot open the replay"),
        ([damaged, out + ".mp4"], 1, "damaged.jsonl line 3"),
        ([online, out + ".webm"], 1, "online.jsonl line 3"),
        ([miscounted, out + ".mp4"], 1, "miscounted.jsonl line 3: the summary says 12 steps"),
        ([replay, os.path.join(work, "no-folder", "clip.webm")], 1, "cannot write"),
    ]
    for arguments, status, says in cases:
        result = run([game, "--export-video"] + arguments)
        print("%s: %d %s" % (arguments[1:], result.returncode, result.stderr.strip()[-200:]))
        if result.returncode != status or says not in result.stderr:
            fail("%s ended with %d, not %d saying \"%s\": %s" %
                 (arguments, result.returncode, status, says, result.stderr[-500:]))
        if os.listdir(videos):
            fail("%s left %s" % (arguments, os.listdir(videos)))


def main():
    case, game, sim, replays, work = sys.argv[1:6]
    arena_net, online_frames = (sys.argv[6:8] + [None, None])[:2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    kind, _, value = case.partition(":")
    if kind == "frames":
        check_frames(value, game, sim, replays, work)
    elif kind == "cancel":
        check_cancel(value, game, work)
    elif kind == "online":
        check_online(value, game, arena_net, online_frames, work)
    elif kind == "online-cancel":
        check_cancel("SIGTERM", game, work, long_online_replay)
    elif kind == "refused":
        check_refused(game, replays, work)
    else:
        fail("unknown case " + case)
    print("ok")


if __name__ == "__main__":
    main()
