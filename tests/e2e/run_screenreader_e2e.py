#!/usr/bin/python3
"""A keyboard-only check run of the real Carlune program, heard through Orca.

Runs on the display of $DISPLAY inside a D-Bus session whose accessibility bus
is up (ctest starts it under scripts/with-display.sh and
scripts/with-accessibility-bus.sh). It turns the screen-reader switch on,
starts Debian's Orca with a debug file, presses keys with xdotool only, and
takes the "SPEECH OUTPUT" lines of that file as what a listener hears.
Speech-dispatcher speaks through espeak-ng into ALSA's null sink: no sound
card is needed.

Usage: run_screenreader_e2e.py CARLUNE_EXECUTABLE ARTIFACT_FOLDER
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from e2e_common import DEADLINE, Failure, expect, main, poll, stop

HERE = Path(__file__).resolve().parent
TIMEOUT = DEADLINE
# Orca starting on a loaded machine, its speech server with it.
ORCA_START_TIMEOUT = 120.0
ORCA_TRIES = 3

WINDOW_TITLE = "Carlune Euromillions en 36 grilles"
DRAW = "01 03 25 38 47 01 02"
REFUSED_DRAW = "01 02 03"
REFUSAL = ("La combinaison doit contenir 7 numéros en tout, "
           "incluant les étoiles ou le complémentaire.")
# A line of the debug file: SPEECH OUTPUT: 'text' {'established': False}
# Runs of the whole test when Orca itself ends on the way (a crash of its
# own): that says nothing of the program, and the run is taken again from
# the start.
RUNS_WHEN_ORCA_ENDS = 2
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{'established")
# A line of the debug file for an event Orca received from the program:
# EVENT MANAGER: window:activate for [filler | Title] in [application | Carlune] (0, 0, …
RECEIVED = "EVENT MANAGER: {event} for [{role} | {name}] in [application | Carlune] ({detail}"


class OrcaEnded(Failure):
    pass


class Orca:
    """Orca and its speech server in a home of their own; what it says."""

    def __init__(self, artifacts):
        self.home = Path(tempfile.mkdtemp(prefix="carlune-orca-"))
        self.log = artifacts / "orca-debug.txt"
        self.process = None
        self.read = 0  # the spoken lines already taken

    def environment(self):
        config = self.home / ".config"
        runtime = self.home / "run"
        (config / "speech-dispatcher").mkdir(parents=True, exist_ok=True)
        runtime.mkdir(mode=0o700, exist_ok=True)
        # Without a sink speech-dispatcher's audio output blocks, and Orca
        # with it. ALSA's null plugin takes the sound and drops it.
        (self.home / ".asoundrc").write_text("pcm.!default { type null }\n")
        (config / "speech-dispatcher" / "speechd.conf").write_text(
            'AudioOutputMethod "alsa"\n'
            'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
            'DefaultModule espeak-ng\n'
            # it ends by itself a second after its last client has left
            'Timeout 1\n')
        env = dict(os.environ, HOME=str(self.home), XDG_CONFIG_HOME=str(config),
                   XDG_RUNTIME_DIR=str(runtime), XDG_DATA_HOME=str(self.home / ".local/share"),
                   LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        return env

    def start(self):
        switch_on_screen_reader()
        env = self.environment()
        for attempt in range(1, ORCA_TRIES + 1):
            self.log.unlink(missing_ok=True)
            self.read = 0
            self.process = subprocess.Popen(
                [sys.executable, str(HERE / "start_orca.py"), str(self.log)],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                self.wait_for("Screen reader on.", timeout=ORCA_START_TIMEOUT)
                return env
            except Failure as failure:
                print(f"Orca did not start (try {attempt}): {failure}")
                stop(self.process)
        raise Failure(f"Orca did not start in {ORCA_TRIES} tries")

    def stop(self):
        if self.process is not None:
            stop(self.process)
        # Orca started its speech server, which wrote its process id here.
        pid_file = self.home / "run" / "speech-dispatcher" / "pid" / "speech-dispatcher.pid"
        try:
            os.kill(int(pid_file.read_text().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        shutil.rmtree(self.home, ignore_errors=True)

    def spoken(self):
        try:
            text = self.log.read_text(errors="replace")
        except FileNotFoundError:
            return []
        return [match.group(1) for match in SPEECH.finditer(text)]

    def wait_for(self, *wanted, timeout=TIMEOUT):
        """Waits until every text of `wanted` is spoken, in order, after the
        lines already taken; takes the lines up to the last one and returns
        them."""
        deadline = time.monotonic() + timeout
        lines = []
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise OrcaEnded(f"Orca ended (exit {self.process.returncode}); heard {lines}")
            lines = self.spoken()[self.read:]
            found = find_in_order(lines, wanted)
            if found is not None:
                taken = lines[:found + 1]
                self.read += found + 1
                return taken
            time.sleep(0.1)
        raise Failure(f"Orca did not say {list(wanted)} in {timeout:.0f} s; it said {lines}")

    def mark(self):
        """Where the debug file ends now: events received later are after it."""
        try:
            return len(self.log.read_text(errors="replace"))
        except FileNotFoundError:
            return 0

    def wait_for_event(self, since, event, role, name, detail="", timeout=TIMEOUT):
        """Waits until Orca has received `event` from the program for the
        object of `role` and `name`, after the debug file's `since`; what
        the program sends, whatever Orca chooses to say of it."""
        line = RECEIVED.format(event=event, role=role, name=name, detail=detail)

        def received():
            if self.process.poll() is not None:
                raise OrcaEnded(f"Orca ended (exit {self.process.returncode})")
            return line in self.log.read_text(errors="replace")[since:]
        try:
            poll(f"Orca to receive {line!r}", received, timeout=timeout, interval=0.1)
        except OrcaEnded:
            raise
        except Failure:
            raise Failure(f"Orca did not receive '{line}' in {timeout:.0f} s") from None

    def take(self):
        """The lines spoken since the last taken, taken."""
        lines = self.spoken()[self.read:]
        self.read += len(lines)
        return lines


def find_in_order(lines, wanted):
    """The index of the line that completes `wanted`, each a part of one line
    and in order; None while one is missing."""
    index = -1
    for part in wanted:
        index = next((i for i in range(index + 1, len(lines)) if part in lines[i]), None)
        if index is None:
            return None
    return index


def switch_on_screen_reader():
    """The desktop's accessibility and screen-reader switches, which Orca
    and the toolkits read from the accessibility bus's status object."""
    for name in ("IsEnabled", "ScreenReaderEnabled"):
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                        "--object-path", "/org/a11y/bus", "--method",
                        "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", name,
                        "<true>"], check=True, stdout=subprocess.DEVNULL)


class Session:
    def __init__(self, artifacts):
        self.artifacts = artifacts
        self.stage = 0

    def wait_for_focused_window(self, title, why):
        """Waits until the window named `title` has the X input focus: the
        keys pressed next go to the window that has it."""
        def focused():
            return subprocess.run(["xdotool", "getwindowfocus", "getwindowname"],
                                  capture_output=True, text=True).stdout.strip()
        try:
            poll(f"the focus on '{title}'", lambda: focused() == title, timeout=TIMEOUT)
        except Failure:
            raise Failure(f"'{title}' did not take the focus {why}; "
                          f"it is on '{focused()}'") from None

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *keys], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)

    def screenshot(self, name):
        self.stage += 1
        path = self.artifacts / f"{self.stage:02d}-{name}.png"
        subprocess.run(["import", "-window", "root", str(path)], check=False)


def heard_once(lines, text, why):
    count = sum(text in line for line in lines)
    expect(count == 1, f"{why}: '{text}' heard {count} times in {lines}")


def test_program(session, executable):
    for run in range(1, RUNS_WHEN_ORCA_ENDS + 1):
        try:
            return hear_a_check_run(session, executable)
        except OrcaEnded as ended:
            print(f"run {run}: {ended}")
    raise Failure(f"Orca ended in each of {RUNS_WHEN_ORCA_ENDS} runs")


def hear_a_check_run(session, executable):
    orca = Orca(session.artifacts)
    program = None
    try:
        env = orca.start()
        started = orca.mark()
        program = subprocess.Popen([executable], env=env)
        # Orca has met the window once it receives its activation, whether
        # or not it says the title then.
        orca.wait_for_event(started, "window:activate", "filler", WINDOW_TITLE,
                            timeout=ORCA_START_TIMEOUT)
        session.wait_for_focused_window(WINDOW_TITLE, "as the window opened")
        session.screenshot("started")

        # From the tab strip to the draw box, which is heard with its name.
        session.keys("Tab")
        orca.wait_for("Fichier de combinaisons read only text")
        session.keys("Tab")
        orca.wait_for("Inscrivez une combinaison gagnante : text")
        # The program hands each key to Orca before it handles it, in order:
        # "where am I" is asked once the draw is in the box.
        session.type(DRAW)
        # "Where am I" reads the control that has the focus, with the draw.
        session.keys("KP_Enter")
        lines = orca.wait_for("Inscrivez une combinaison gagnante : text", DRAW)
        print(f"draw box, where am I: {lines}")

        session.keys("Tab")
        orca.wait_for("Tester la combinaison push button")
        # The result is heard where the focus is, without a Tab.
        session.keys("space")
        lines = orca.wait_for("5 grilles trouvées. Grille 1 : 5 numéros et 2 étoiles, "
                              "01-03-25-38-47, étoiles 01 et 02")
        print(f"check run: {lines}")
        session.screenshot("worked-run")

        # Round to the grid: each row that takes the focus is heard once.
        session.keys("Tab")
        orca.wait_for("Numéros gagnants de la grille choisie text")
        session.keys("Tab")
        orca.wait_for("Combinaisons gagnantes page tab list")
        session.keys("Tab")
        orca.wait_for("Grilles gagnantes trouvées", "1.", "01-03-25-38-47, étoiles 01 et 02",
                      "5 numéros et 2 étoiles", "Numéros gagnants : 01-03-25-38-47, étoiles 01 et 02")
        session.keys("Down")
        lines = orca.wait_for("2.", "01-21-32-38-50, étoiles 01 et 03", "2 numéros et 1 étoile",
                              "Numéros gagnants : 01-38, étoile 01")
        session.keys("Down")
        later = orca.wait_for("3.", "01-10-38-43-45, étoiles 01 et 04", "2 numéros et 1 étoile",
                              "Numéros gagnants : 01-38, étoile 01")
        row_2 = lines + later[:find_in_order(later, ["3."])]
        for text in ("01-21-32-38-50, étoiles 01 et 03", "Numéros gagnants : 01-38, étoile 01"):
            heard_once(row_2, text, "Down to row 2")
        expect(not any("unselected" in line for line in lines + later),
               f"a selection nobody sees was told: {lines + later}")
        print(f"Down, Down: {lines + later}")
        session.screenshot("row-3")
        # Along the row, each cell with its column header.
        session.keys("Right")
        lines = orca.wait_for("Trouvé column header 2 numéros et 1 étoile")
        session.keys("Left")
        lines += orca.wait_for("Comb column header 01-10-38-43-45, étoiles 01 et 04")
        # The grid number is the row's header.
        session.keys("Left")
        lines += orca.wait_for("3 table row header")
        print(f"Right, Left, Left: {lines}")

        # Back to the draw box; a refused draw is heard once, as an alert.
        session.keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
        orca.wait_for("Inscrivez une combinaison gagnante : text")
        session.type(REFUSED_DRAW)
        session.keys("Tab")
        orca.wait_for("Tester la combinaison push button")
        session.keys("space")
        lines = orca.wait_for(REFUSAL)
        session.wait_for_focused_window("Carlune", "as the message box opened")
        session.screenshot("refusal")
        closing = orca.mark()
        session.keys("Return")
        # Back in the window, the focus is told again where it was, on the
        # button, and heard. Whether Orca says the window's title first is
        # its own choice: it does when it takes the activation for a change of
        # window, which hangs on how its queue of events stands then (it did
        # not in 2 runs of 12 on a loaded machine). What is checked is what
        # the window sends and what is heard of it: the window's activation
        # and the focus on the button, which is spoken.
        lines += orca.wait_for("Tester la combinaison push button")
        orca.wait_for_event(closing, "window:activate", "filler", WINDOW_TITLE)
        orca.wait_for_event(closing, "object:state-changed:focused", "push button",
                            "Tester la combinaison", detail="1, 0")
        heard_once(lines, REFUSAL, "the refused draw")
        print(f"refused draw, then closed: {lines}")
        expect(program.poll() is None, "the program ended on its own")
    except Failure:
        session.screenshot("failure")
        raise
    finally:
        if program is not None:
            stop(program)
        orca.stop()


if __name__ == "__main__":
    sys.exit(main(__doc__, Session, test_program))
