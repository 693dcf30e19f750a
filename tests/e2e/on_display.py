#!/usr/bin/env python3
"""Runs a command on a private Xvfb display of its own (e2e.py's Display) and ends with its
status.

Instead of xvfb-run -a, which picks a display number that looks free and then starts Xvfb on it:
with many tests starting X servers at once, another server can take the number in between.
Xvfb -displayfd takes a free number itself.

    on_display.py COMMAND [ARGUMENT...]
"""
import subprocess
import sys

import e2e


def main():
    try:
        with e2e.Display() as display:
            return subprocess.run(sys.argv[1:], env=display.env()).returncode
    except e2e.Failure as failure:
        print("FAILED:", failure)
        return 1


if __name__ == "__main__":
    sys.exit(main())
