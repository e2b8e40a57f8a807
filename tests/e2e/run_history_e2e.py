#!/usr/bin/python3
"""The real history window, started with the operator's archive, read by a
screen reader's means: the summary's totals through the accessibility tree.

Runs on the display of $DISPLAY inside a D-Bus session whose accessibility bus
is up (scripts/with-display.sh, scripts/with-accessibility-bus.sh), with
settings of its own; the archive is named by $CARLUNE_HISTORY_ARCHIVE.

Usage: run_history_e2e.py CARLUNEHISTORIQUE_EXECUTABLE ARTIFACT_FOLDER
"""

import os
import subprocess
import sys
import tempfile

from e2e_common import main, stop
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


def test_program(session, executable):
    archive = os.environ["CARLUNE_HISTORY_ARCHIVE"]
    with tempfile.TemporaryDirectory() as settings:
        environment = dict(os.environ, XDG_CONFIG_HOME=settings)
        program = subprocess.Popen([executable, archive], env=environment)
        try:
            window = find_window()
            summary_with(window, "Mise : 59 130,00 €", "Gains : 9 680,10 €",
                         "Résultat net : -49 449,90 €")
            session.screenshot("ouvert")
        finally:
            stop(program)


if __name__ == "__main__":
    sys.exit(main(__doc__, Session, test_program))
