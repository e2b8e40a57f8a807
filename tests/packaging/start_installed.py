#!/usr/bin/env python3
"""Starts an installed Carlune on the display of $DISPLAY and waits for its window.

Usage: scripts/with-display.sh start_installed.py PROGRAM
"""

import subprocess
import sys

TIMEOUT = 15.0


class Failure(Exception):
    pass


WINDOW_TITLE = "Carlune Euromillions en 36 grilles"


def start(program):
    process = subprocess.Popen([program])
    try:
        found = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$"],
            capture_output=True, text=True, timeout=TIMEOUT)
        if found.returncode != 0 or not found.stdout.split():
            raise Failure("no window appeared")
        if process.poll() is not None:
            raise Failure(f"the program ended with code {process.returncode}")
    except subprocess.TimeoutExpired:
        raise Failure(f"no window within {TIMEOUT:.0f} s") from None
    finally:
        process.terminate()
        process.wait(timeout=5)
    print(f"{program}: window '{WINDOW_TITLE}' shown")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        start(sys.argv[1])
    except Failure as failure:
        print(f"FAIL: {sys.argv[1]}: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
