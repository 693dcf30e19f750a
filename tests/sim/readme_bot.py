#!/usr/bin/env python3
"""Runs the README's example bot as it stands there: the Python block of its section on driving
a seat from another program, against the arena-sim given, in arena-sim's folder. The bot reads
each pass's state before it writes the next line, so it hangs (and fails here on the timeout)
unless arena-sim flushes after every line.

    readme_bot.py README.md build/arena-sim
"""
import os
import re
import subprocess
import sys

TIMEOUT = 40  # seconds; the bot's 20 s of game time run in well under one


def main():
    readme, sim = sys.argv[1], os.path.abspath(sys.argv[2])
    with open(readme) as f:
        text = f.read()
    blocks = re.findall(r"```python\n(.*?)```", text, re.S)
    if len(blocks) != 1:
        print("FAILED: the README should hold one Python example, found %d" % len(blocks))
        return 1
    try:
        ran = subprocess.run([sys.executable, "-c", blocks[0]], cwd=os.path.dirname(sim),
                             capture_output=True, text=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        print("FAILED: the bot got no answer to a line (is the output flushed?)")
        return 1
    print(ran.stdout, ran.stderr, end="")
    found = re.search(r"player 1 turned (\d+) times", ran.stdout)
    if ran.returncode != 0 or not found or int(found.group(1)) < 1:
        print("FAILED: the bot did not drive player 1")
        return 1
    print("ok: the README's bot drove player 1 through arena-sim")
    return 0


if __name__ == "__main__":
    sys.exit(main())
