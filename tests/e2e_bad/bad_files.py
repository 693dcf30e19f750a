#!/usr/bin/env python3
"""The real cycle-arena binary under Xvfb in a folder of broken data files: cut short, garbage,
headers that claim more than the file holds, or no files at all; or the real files with the
floor image replaced by a FIFO or by an image larger than any texture. Every time the game
starts, plays (Esc, turns, some frames), pauses and quits with F1 with status 0, printing
nothing but one line for each file found nowhere and one for an image it leaves out.

    bad_files.py --game build/cycle-arena --assets build CASE

Reuses the window harness of tests/e2e/e2e.py.
"""
import argparse
import glob
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402  (the shared harness: Display, Game, check)

SEED = 20240  # the garbage is the same on every run


def game_files(assets):
    return sorted(p for p in glob.glob(os.path.join(assets, "*"))
                  if os.path.splitext(p)[1].lower() in (".bmp", ".wav"))


def cut_short(data, index):
    """A different cut for each file: nothing, one byte, inside the headers, mid-pixels."""
    lengths = [0, 1, 13, 14, 40, 53, 54, len(data) // 2, len(data) - 1]
    return data[:min(len(data), lengths[index % len(lengths)])]


def garbage(data, index, rng):
    """Random bytes, or the real file with its header kept and its claims broken."""
    kind = index % 4
    if kind == 0:
        return bytes(rng.randrange(256) for _ in range(rng.randrange(1, 4096)))
    if kind == 1:  # the signature kept, the rest random
        return data[:4] + bytes(rng.randrange(256) for _ in range(len(data) - 4))
    if data[:2] == b"BM":
        out = bytearray(data)
        if kind == 2:  # an image far larger than the file, and no biSizeImage
            struct.pack_into("<iiHHI", out, 18, 1 << 20, 1 << 20, 1, 24, 0)
        else:  # the pixels said to start inside the header, and a huge biSizeImage
            struct.pack_into("<I", out, 10, 20)
            struct.pack_into("<I", out, 34, 0xFFFFFFF0)
        return bytes(out)
    out = bytearray(data)
    if kind == 2:  # every chunk claims 4 GiB
        for at in range(12, len(out) - 8):
            if out[at:at + 4] in (b"fmt ", b"data"):
                struct.pack_into("<I", out, at + 4, 0xFFFFFFFF)
        struct.pack_into("<I", out, 4, 0xFFFFFFFF)
    else:  # a format chunk of another format tag, and a data chunk of odd size past the end
        at = out.find(b"fmt ")
        if at >= 0:
            struct.pack_into("<H", out, at + 8, 2)
        at = out.find(b"data")
        if at >= 0:
            struct.pack_into("<I", out, at + 4, len(out) * 2 + 1)
    return bytes(out)


def folder_of(assets, make):
    folder = tempfile.mkdtemp(prefix="cycle-arena-bad-")
    rng = random.Random(SEED)
    for index, path in enumerate(game_files(assets)):
        with open(path, "rb") as f:
            data = f.read()
        with open(os.path.join(folder, os.path.basename(path)), "wb") as out:
            out.write(make(data, index, rng))
    return folder


def play_and_quit(display, game_path, folder, missing):
    game = e2e.Game(display, game_path, folder)
    try:
        game.key("Escape")
        game.settle(0.5)
        for key in ("comma", "period", "KP_Add", "w", "space"):
            game.key(key)
        game.settle(0.5)
        game.key("Escape")
        game.settle(0.3)
        game.key("F1")
        e2e.check(game.wait_exit() == 0, "F1 ends the game with status 0")
        e2e.check(game.process.stdout.read() == "", "nothing is printed on stdout")
        e2e.check(e2e.stderr_lines(game) == e2e.missing_lines(game_path, missing),
                  "on stderr only the missing files, each once")
    finally:
        game.stop()
        shutil.rmtree(folder, ignore_errors=True)


def grid_as_fifo(path):
    """A FIFO nobody writes: opening it for reading the usual way blocks for good."""
    os.mkfifo(path)


def grid_too_large(path):
    """A valid BMP of 32768 x 16384 pixels, sparse: 1.6 GB claimed, a few kB on disk. Beyond
    any OpenGL's largest texture here (llvmpipe's is 16384)."""
    width, height = 32768, 16384
    pixels = width * height * 3
    with open(path, "wb") as out:
        out.write(struct.pack("<2sIHHI", b"BM", 54 + pixels, 0, 0, 54))
        out.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, pixels, 0, 0, 0, 0))
        out.truncate(54 + pixels)


def play_with_grid(display, game_path, assets, make, says):
    """The real files, grid.bmp replaced: the game starts, draws, plays and F1 ends it with
    status 0; stderr holds one line, starting as `says(game_path)` gives."""
    folder = e2e.data_folder(assets)
    grid = os.path.join(folder, "grid.bmp")
    os.remove(grid)
    make(grid)
    game = e2e.Game(display, game_path, folder)
    try:
        e2e.check_running_game(game, textured=False)
        game.key("F1")
        e2e.check(game.wait_exit() == 0, "F1 ends the game with status 0")
        expected = says(game_path)
        lines = e2e.stderr_lines(game)
        e2e.check(len(lines) == 1 and lines[0].startswith(expected), "on stderr only: " + expected)
    finally:
        game.stop()
        shutil.rmtree(folder, ignore_errors=True)


CASES = {
    "truncated": lambda assets: folder_of(assets, lambda d, i, r: cut_short(d, i)),
    "garbage": lambda assets: folder_of(assets, garbage),
    "empty-folder": lambda assets: tempfile.mkdtemp(prefix="cycle-arena-bad-"),
}

# Cases with the real files and one of them replaced.
GRID_CASES = {
    # A FIFO is no data file: grid.bmp is found nowhere.
    "fifo": (grid_as_fifo, lambda game: e2e.missing_lines(game, ["grid.bmp"])[0]),
    "huge-image": (grid_too_large,
                   lambda game: "cycle-arena: grid.bmp is larger than this OpenGL's largest texture"),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--assets", required=True, help="the build folder")
    parser.add_argument("case", choices=sorted(CASES) + sorted(GRID_CASES))
    args = parser.parse_args()
    try:
        assets = os.path.abspath(args.assets)
        # A copy of the game with no data of its own: only the folder's files are there.
        game = e2e.lone_game(os.path.abspath(args.game))
        with e2e.Display() as display:
            if args.case in GRID_CASES:
                play_with_grid(display, game, assets, *GRID_CASES[args.case])
            else:
                folder = CASES[args.case](assets)
                missing = [] if os.listdir(folder) else e2e.IMAGES + e2e.SOUNDS
                play_and_quit(display, game, folder, missing)
    except (e2e.Failure, subprocess.SubprocessError) as failure:
        print("FAILED:", failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
