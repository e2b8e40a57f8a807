#!/usr/bin/env python3
"""Starts an installed Carlune on a private X display and waits for its window.

Usage: start_installed.py PROGRAM
"""

import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from xdisplay import TIMEOUT, Display, Failure  # noqa: E402

WINDOW_TITLE = "Carlune Euromillions en 36 grilles"


def start(program, display):
    process = subprocess.Popen([program], env=display.env)
    try:
        found = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$"],
            env=display.env, capture_output=True, text=True, timeout=TIMEOUT)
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
    display = Display()
    try:
        start(sys.argv[1], display)
    except Failure as failure:
        print(f"FAIL: {sys.argv[1]}: {failure}", file=sys.stderr)
        return 1
    finally:
        display.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
