#!/usr/bin/python3
"""The real history window started on a FIFO that has no writer, whose
reading stays in open() for ever: the reading, once under way, is cancelled
by its button's accessible action, "Lecture annulée" shows, and Ctrl+Q ends
the program within a second; then the same FIFO, and Ctrl+Q with the reading
still stuck, no cancel first.

Runs on the display of $DISPLAY inside a D-Bus session whose accessibility bus
is up (tests/support/with-display.sh, tests/support/with-accessibility-bus.sh), with
settings of its own.

Usage: run_history_stuck_e2e.py CARLUNEHISTORIQUE_EXECUTABLE ARTIFACT_FOLDER
"""

import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from e2e_common import Failure, expect, main, poll, stop
from run_accessibility_e2e import Session, find, wait_until
from run_history_e2e import WINDOW_TITLE, find_window

import pyatspi

STARTED = "Lecture en cours…"
CANCELLED = "Lecture annulée ; la vue reste celle d'avant."
# How long the program may take to end once Ctrl+Q is pressed.
END_BOUND = 1.0


def waits_for_a_writer(program):
    """True once a reading thread of `program` ("Lecture") sleeps in open()
    until the FIFO has a writer: Linux's /proc/PID/task/TID/comm and wchan
    (proc(5)); fs/pipe.c waits in wait_for_partner(), pipe_wait() before
    Linux 5.6."""
    for task in Path(f"/proc/{program.pid}/task").iterdir():
        try:
            if (task / "comm").read_text().strip() == "Lecture" and (
                    task / "wchan").read_text().strip() in ("wait_for_partner", "pipe_wait"):
                return True
        except OSError:
            continue  # a thread that ended meanwhile
    return False


def status_shows(window, text):
    return wait_until(f"the status '{text}'", lambda: find(window, text, pyatspi.ROLE_LABEL))


def quit_and_time(session, program, window):
    """Ctrl+Q, and the seconds until the program has ended."""
    wait_until("the window to be active",
               lambda: window.getState().contains(pyatspi.STATE_ACTIVE))
    pressed = time.monotonic()
    session.keys("ctrl+q")
    poll(f"the program's end within {END_BOUND} s", lambda: program.poll() is not None,
         timeout=END_BOUND, interval=0.01)
    took = time.monotonic() - pressed
    expect(program.returncode == 0, f"the program ended with status {program.returncode}")
    return took


def run_case(session, executable, cancel_first):
    with tempfile.TemporaryDirectory() as folder:
        fifo = Path(folder) / "tirages.csv"
        os.mkfifo(fifo)
        environment = dict(os.environ, XDG_CONFIG_HOME=str(Path(folder) / "reglages"))
        program = subprocess.Popen([executable, str(fifo)], env=environment)
        try:
            window = find_window(WINDOW_TITLE)
            status_shows(window, STARTED)
            progress = find(window, "Lecture des fichiers", pyatspi.ROLE_PROGRESS_BAR)
            expect(progress is not None and progress.getState().contains(pyatspi.STATE_SHOWING),
                   "the reading's progress bar is not shown")
            poll("the reading to wait for the FIFO's writer", lambda: waits_for_a_writer(program))
            session.screenshot("lecture-bloquee")
            if cancel_first:
                cancel = find(window, "Annuler", pyatspi.ROLE_PUSH_BUTTON)
                expect(cancel is not None, "no button Annuler")
                cancel.queryAction().doAction(0)
                status_shows(window, CANCELLED)
                wait_until("the progress bar hidden",
                           lambda: not progress.getState().contains(pyatspi.STATE_SHOWING))
                session.screenshot("lecture-annulee")
            took = quit_and_time(session, program, window)
            print(f"{'cancelled' if cancel_first else 'still stuck'}: "
                  f"ended {took * 1000:.0f} ms after Ctrl+Q")
        except Failure:
            session.screenshot("echec")
            raise
        finally:
            stop(program)


def test_program(session, executable):
    run_case(session, executable, cancel_first=True)
    run_case(session, executable, cancel_first=False)


if __name__ == "__main__":
    sys.exit(main(__doc__, Session, test_program))
