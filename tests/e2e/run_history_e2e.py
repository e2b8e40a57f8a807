#!/usr/bin/python3
"""The real history window, started with the operator's archive, read by a
screen reader's means: the summary's totals through the accessibility tree.

Runs on the display of $DISPLAY inside a D-Bus session whose accessibility bus
is up (scripts/with-display.sh, scripts/with-accessibility-bus.sh), with
settings of its own.

Usage: run_history_e2e.py CARLUNEHISTORIQUE_EXECUTABLE ARTIFACT_FOLDER ARCHIVE
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

from e2e_common import Failure, stop
from run_accessibility_e2e import Session, find, wait_until

import pyatspi

WINDOW_TITLE = "Carlune — historique des tirages"


def find_window():
    def probe():
        for app in pyatspi.Registry.getDesktop(0):
            for window in app or []:
                if window is not None and window.name == WINDOW_TITLE:
                    return window
        return None
    return wait_until(f"the window '{WINDOW_TITLE}'", probe)


def summary_with(window, *texts):
    def probe():
        summary = find(window, "Résumé")
        if summary is not None and all(text in summary.description for text in texts):
            return summary.description
        return None
    return wait_until(f"a summary with {texts}", probe)


def run(executable, artifacts, archive):
    session = Session(artifacts)
    with tempfile.TemporaryDirectory() as settings:
        environment = dict(os.environ, XDG_CONFIG_HOME=settings, QT_ACCESSIBILITY="1",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program = subprocess.Popen([executable, archive], env=environment)
        try:
            window = find_window()
            summary_with(window, "Mise : 59 130,00 €", "Gains : 9 680,10 €",
                         "Résultat net : -49 449,90 €")
            session.screenshot("ouvert")
        finally:
            stop(program)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    artifacts = Path(sys.argv[2])
    artifacts.mkdir(parents=True, exist_ok=True)
    try:
        run(sys.argv[1], artifacts, sys.argv[3])
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print(f"passed; screenshots in {artifacts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
