#!/usr/bin/env python3
"""Starts an installed window program on the display of $DISPLAY and waits
for its window, with settings of its own (an empty configuration folder), so
that no file opened in an earlier run is opened again.

Usage: tests/support/with-display.sh start_installed.py PROGRAM [WINDOW_TITLE]
  WINDOW_TITLE defaults to the checking window's title.
"""

import os
import subprocess
import sys
import tempfile

TIMEOUT = 15.0


class Failure(Exception):
    pass


WINDOW_TITLE = "Carlune Euromillions en 36 grilles"


def start(program, title):
    with tempfile.TemporaryDirectory() as settings:
        process = subprocess.Popen([program], env=dict(os.environ, XDG_CONFIG_HOME=settings))
        try:
            found = subprocess.run(
                ["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{title}$"],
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
    print(f"{program}: window '{title}' shown")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        start(sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else WINDOW_TITLE)
    except Failure as failure:
        print(f"FAIL: {sys.argv[1]}: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
