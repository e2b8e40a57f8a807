#!/usr/bin/env python3
"""A second installer started while one runs is refused, under Wine on an X
display: the first is left at its welcome page, a second one started
silently ends at once with the installer's error code and installs nothing,
a second one started with its pages shows the refusal in a box and ends with
the same code once the box is closed; the first is then left by "Annuler".

Runs on the display of $DISPLAY, managed by a window manager (started under
tests/support/with-display.sh), in the Wine prefix of $WINEPREFIX. Every step
waits for the window or the end of the process it needs.

Usage: run_wine_installer_e2e.py WINE INSTALLER ARTIFACT_FOLDER
"""

import os
import subprocess
import sys
from pathlib import Path

import run_e2e
from e2e_common import Failure, expect, poll, run, stop

# Wine's first start of a program in a new prefix takes longer than Linux's.
TIMEOUT = 120.0
# The installer's caption, NSIS's French "Installation de $(^Name)"; its
# message boxes bear it too.
CAPTION = "Installation de Carlune Euromillions en 36 grilles"
# The installer's exit code when its script stops it, and when its user
# cancels it (the NSIS 3 manual, "Error Levels").
ABORTED_BY_SCRIPT = 2
CANCELLED_BY_USER = 1


def exit_code(process, what):
    try:
        return process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what} did not end in {TIMEOUT:.0f} s") from None


def other_window(session, known):
    """Waits for a visible window captioned as the installer, other than `known`."""
    return poll("a second window captioned as the installer",
                lambda: next((w for w in session.find_windows(CAPTION) if w != known), None),
                timeout=TIMEOUT)


def answer(session, box, key):
    session.xdotool("windowactivate", "--sync", box, check=False)
    session.wait_for_focus(box, "once the box was activated")
    session.keys(key)


def test(session, wine, installer):
    installed = Path(os.environ["WINEPREFIX"]) / "drive_c/Program Files/Carlune 36"
    first = subprocess.Popen([wine, installer], env=session.env)
    try:
        # Its first page shows once .onInit has taken the mutex.
        window = session.wait_for_window(CAPTION)
        session.run("import", "-window", window, str(session.artifacts / "installateur-accueil.png"))
        print("first installer: at its welcome page")

        silent = subprocess.run([wine, installer, "/S"], env=session.env, timeout=TIMEOUT,
                                capture_output=True)
        expect(silent.returncode == ABORTED_BY_SCRIPT,
               f"a second silent installer ended with code {silent.returncode}, "
               f"not {ABORTED_BY_SCRIPT}")
        expect(not installed.exists(), f"the refused silent installer made {installed}")
        print(f"second installer, silent: refused, exit code {silent.returncode}, nothing installed")

        second = subprocess.Popen([wine, installer], env=session.env)
        try:
            box = other_window(session, window)
            session.run("import", "-window", box, str(session.artifacts / "installateur-refus.png"))
            answer(session, box, "Return")
            code = exit_code(second, "the refused installer")
        finally:
            stop(second)
        expect(code == ABORTED_BY_SCRIPT,
               f"a second installer ended with code {code} after its refusal, not {ABORTED_BY_SCRIPT}")
        expect(not installed.exists(), f"the refused installer made {installed}")
        print(f"second installer, with its pages: refused in a box, exit code {code}")

        # Escape is "Annuler"; MUI asks whether to leave, and "Oui" is the
        # box's first button, the one Enter presses.
        answer(session, window, "Escape")
        answer(session, other_window(session, window), "Return")
        code = exit_code(first, "the first installer, cancelled")
        expect(code == CANCELLED_BY_USER,
               f"the cancelled installer ended with code {code}, not {CANCELLED_BY_USER}")
        expect(not installed.exists(), f"the cancelled installer made {installed}")
        print(f"first installer: cancelled at its welcome page, exit code {code}")
    finally:
        stop(first)


def test_installers(artifacts, wine, installer):
    run_e2e.TIMEOUT = TIMEOUT
    test(run_e2e.Session(artifacts), wine, installer)


if __name__ == "__main__":
    sys.exit(run(__doc__, 3, test_installers))
