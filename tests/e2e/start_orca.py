#!/usr/bin/python3
"""Starts Debian's Orca for a test, as /usr/bin/orca does, with three
differences.

- The debug file is written line by line. /usr/bin/orca opens it with
  Python's default buffering, so what Orca has spoken may wait in a buffer
  for many seconds: a test that reads the file would wait on lines already
  said.
- Orca looks for no other Orca. /usr/bin/orca finds every process named
  "orca" of the same user on the whole machine: with --replace it kills
  them, without it it refuses to start. Test runs of several checkouts side
  by side, each in a D-Bus session of its own, would end each other's Orca.
  This process also keeps its own name, so that another Orca's look-up does
  not find it either.
- Orca's hang check (which ends Orca when its start-up takes longer than
  `settings.timeoutTime`, 10 s) is given a bound fit for a loaded machine.

Usage: start_orca.py DEBUG_FILE
"""

import sys

# How long Orca's start-up may take before its hang check ends it, in seconds.
HANG_CHECK = 120


def run(debug_file):
    from orca import debug, orca, settings

    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(debug_file, "w", buffering=1)
    manager = orca.getSettingsManager()
    if not manager:
        print("start_orca: Orca's settings manager is missing", file=sys.stderr)
        return 1
    manager.activate(None, {})
    sys.path.insert(0, manager.getPrefsDir())
    settings.timeoutTime = HANG_CHECK
    return orca.main()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(run(sys.argv[1]))
