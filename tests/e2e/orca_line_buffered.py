#!/usr/bin/python3
"""Runs Debian's Orca with its debug file written line by line.

Orca opens its debug file with Python's default buffering, so what it has
spoken may wait in a buffer for many seconds: a test that reads the file
would wait on lines already said. This opens that one file line-buffered and
runs /usr/bin/orca unchanged.

Usage: orca_line_buffered.py DEBUG_FILE [ORCA_OPTION...]
"""

import builtins
import runpy
import sys

ORCA = "/usr/bin/orca"


def run(debug_file, options):
    plain_open = builtins.open

    def line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
        if file == debug_file and "w" in mode:
            buffering = 1
        return plain_open(file, mode, buffering, *args, **kwargs)

    builtins.open = line_buffered_open
    sys.argv = [ORCA, "--debug-file", debug_file, *options]
    runpy.run_path(ORCA, run_name="__main__")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    run(sys.argv[1], sys.argv[2:])
