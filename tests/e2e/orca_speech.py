"""Hearing a program through Debian's Orca 43, for the end-to-end drivers:
Orca and its speech server started in a home of their own, what Orca says
(the "SPEECH OUTPUT" lines of its debug file) and the events it receives
from the program, and the keys pressed with xdotool.

The drivers run on the display of $DISPLAY inside a D-Bus session whose
accessibility bus is up (tests/support/with-display.sh,
tests/support/with-accessibility-bus.sh). Speech-dispatcher speaks through
espeak-ng into ALSA's null sink: no sound card is needed.
"""

import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from e2e_common import DEADLINE, Failure, KeyboardSession, expect, poll, stop

HERE = Path(__file__).resolve().parent
TIMEOUT = DEADLINE
# Orca starting on a loaded machine, its speech server with it.
ORCA_START_TIMEOUT = 120.0
ORCA_TRIES = 3
# Runs of the whole test when Orca itself ends on the way (a crash of its
# own), or its speech server stops answering it: that says nothing of the
# program, and the run is taken again from the start.
RUNS_WHEN_ORCA_ENDS = 2
# What Orca says, in its debug file: SPEECH OUTPUT: 'text' {'established': False}
# A text of several lines (a message with its reasons) spans as many lines.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{'established", re.DOTALL)
# A line of the debug file for an event Orca received from the program:
# EVENT MANAGER: window:activate for [filler | Title] in [application | Carlune] (0, 0, …
RECEIVED = ("EVENT MANAGER: {event} for [{role} | {name}] in [application | {application}] "
            "({detail}")
# The line that ends Orca's handling of a key's release:
# ^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT: 'End' (115) ^^^^^
KEY_HANDLED = "^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT: '{key}' ("
# Orca hands each text to speech-dispatcher and waits for its answer. A
# speech-dispatcher that stops answering stops Orca there, in the middle of
# an event or a key (after its "vvvvv PROCESS" line, before its "^^^^^
# PROCESS" one) with a speech entry its last, while the events and keys that
# follow wait in its queue. Orca's entries begin with the time:
# 20:02:33.987374 - SPEECH DISPATCHER: Speaking '<speak>…'
ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - (.*)$", re.MULTILINE)
SPEAKING = "SPEECH"
# How long Orca may stay on that entry before it counts as stopped.
SPEECH_STALL = 20.0


class OrcaEnded(Failure):
    pass


class SpeechStalled(OrcaEnded):
    pass


class Orca:
    """Orca and its speech server in a home of their own; what it says."""

    def __init__(self, artifacts, application="Carlune"):
        # The program's name as the accessibility bus gives it, in the
        # events Orca receives.
        self.application = application
        self.home = Path(tempfile.mkdtemp(prefix="carlune-orca-"))
        self.log = artifacts / "orca-debug.txt"
        self.process = None
        self.read = 0  # the spoken lines already taken
        self.size = 0  # the debug file's size when last seen grown, and when
        self.grown = time.monotonic()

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
            self.size, self.grown = 0, time.monotonic()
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
            self.check_working()
            lines = self.spoken()[self.read:]
            found = find_in_order(lines, wanted)
            if found is not None:
                taken = lines[:found + 1]
                self.read += found + 1
                return taken
            time.sleep(0.1)
        raise Failure(f"Orca did not say {list(wanted)} in {timeout:.0f} s; it said {lines}")

    def check_working(self):
        """Raises OrcaEnded when Orca has ended, SpeechStalled when it has
        waited SPEECH_STALL seconds for speech-dispatcher to take a text:
        neither says anything of the program. The stalled debug file is kept
        beside the new run's."""
        if self.process.poll() is not None:
            raise OrcaEnded(f"Orca ended (exit {self.process.returncode})")
        try:
            text = self.log.read_text(errors="replace")
        except FileNotFoundError:
            return
        now = time.monotonic()
        if len(text) != self.size:
            self.size, self.grown = len(text), now
            return
        tail = text[-20000:]
        handling = tail.rfind("vvvvv PROCESS") > tail.rfind("^^^^^ PROCESS")
        entries = ENTRY.findall(tail)
        if (now - self.grown >= SPEECH_STALL and handling and entries and
                entries[-1].startswith(SPEAKING)):
            shutil.copyfile(self.log, self.log.with_name("orca-debug-stalled.txt"))
            raise SpeechStalled(f"speech-dispatcher left Orca waiting {now - self.grown:.0f} s "
                                f"on {entries[-1][:80]!r}")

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
        line = RECEIVED.format(event=event, role=role, name=name, application=self.application,
                               detail=detail)
        self.wait_for_line(since, line, f"receive '{line}'", timeout)

    def wait_for_key(self, since, key, timeout=TIMEOUT):
        """Waits until Orca has handled the release of `key` (its X key
        name), after the debug file's `since`. Orca handles the keys in the
        order they were pressed, each in its turn between the events it
        reads, and with a long queue of events it lags seconds behind the
        typing: once a key pressed last is handled, so are the keys before
        it."""
        self.wait_for_line(since, KEY_HANDLED.format(key=key), f"handle the key {key}", timeout)

    def wait_for_line(self, since, line, what, timeout):
        def written():
            self.check_working()
            return line in self.log.read_text(errors="replace")[since:]
        try:
            poll(f"Orca to {what}", written, timeout=timeout, interval=0.1)
        except OrcaEnded:
            raise
        except Failure:
            raise Failure(f"Orca did not {what} in {timeout:.0f} s") from None

    def take(self):
        """The lines spoken since the last taken, taken."""
        lines = self.spoken()[self.read:]
        self.read += len(lines)
        return lines


def find_in_order(lines, wanted):
    """The index of the line that completes `wanted`, each a part of one line
    and in order; None while one is missing. A part is a text the line holds,
    or a compiled pattern found in it (several texts said together)."""
    def holds(line, part):
        return part.search(line) is not None if isinstance(part, re.Pattern) else part in line
    index = -1
    for part in wanted:
        index = next((i for i in range(index + 1, len(lines)) if holds(lines[i], part)), None)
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


class Session(KeyboardSession):
    KEY_DELAY = 60
    TYPE_DELAY = 40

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


def heard_once(lines, text, why):
    count = sum(text in line for line in lines)
    expect(count == 1, f"{why}: '{text}' heard {count} times in {lines}")


@contextlib.contextmanager
def program_heard(session, orca, command):
    """Orca started, then the program of `command` with Orca's environment;
    yields Orca's debug file's mark from before the program's start, and the
    program. On a failure the screen is saved; in the end the program and
    Orca are stopped."""
    program = None
    try:
        environment = orca.start()
        started = orca.mark()
        program = subprocess.Popen(command, env=environment)
        yield started, program
    except Failure:
        session.screenshot("failure")
        raise
    finally:
        if program is not None:
            stop(program)
        orca.stop()


def hear(run, session, executable):
    """Runs run(session, executable) and returns what it returns; taken
    again from the start when Orca ends or stalls on the way."""
    for attempt in range(1, RUNS_WHEN_ORCA_ENDS + 1):
        try:
            return run(session, executable)
        except OrcaEnded as ended:
            print(f"run {attempt}: {ended}")
    raise Failure(f"Orca ended in each of {RUNS_WHEN_ORCA_ENDS} runs")
