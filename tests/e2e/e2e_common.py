"""What the end-to-end drivers share: the failure they report, the wait for
a condition, the screenshots of a run's stages, the keys sent through the X
server, and the command line that runs one against the program, artifacts
in a folder."""

import subprocess
import sys
import time
from pathlib import Path

# How long a driver waits for what it needs before it fails. Nothing is
# waited for by a fixed time: each wait ends as soon as its condition holds,
# so this bound only has to be far beyond the slowest run of a loaded
# machine (steps of a few seconds were seen under `ctest --parallel 2`).
DEADLINE = 60.0


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def poll(what, probe, timeout=DEADLINE, interval=0.05):
    """Calls `probe` until it gives a true value, and returns that value;
    fails after `timeout` seconds with the last value seen. A probe that
    raises is taken as not yet true (a window or a tree may change under a
    query), unless it raises a Failure, which ends the wait."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except Failure:
            raise
        except Exception as error:  # noqa: BLE001: any other error is "not yet"
            last = error
        else:
            if last:
                return last
        if time.monotonic() >= deadline:
            raise Failure(f"timed out waiting for {what} (last seen: {last!r})")
        time.sleep(interval)


class Screenshots:
    """A run's screenshots in its artifact folder, numbered by stage."""

    def __init__(self, artifacts):
        self.artifacts = artifacts
        self.stage = 0

    def next_screenshot(self, name):
        """Where the next stage's screenshot goes, named `name`."""
        self.stage += 1
        return self.artifacts / f"{self.stage:02d}-{name}.png"


class KeyboardSession(Screenshots):
    """Keys and text sent with xdotool to the window that has the X input
    focus, and the whole screen at each stage. The pauses between keys, in
    milliseconds, are each driver's own."""

    KEY_DELAY = 30
    TYPE_DELAY = 20

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", str(self.KEY_DELAY),
                        *keys], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", str(self.TYPE_DELAY), text], check=True)

    def screenshot(self, name):
        subprocess.run(["import", "-window", "root", str(self.next_screenshot(name))],
                       check=False)


def stop(program):
    program.terminate()
    try:
        program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        program.kill()


def run(usage, count, test):
    """Runs test(artifacts, *arguments) from a command line of `count`
    arguments, the last of them the artifact folder (made if missing);
    returns the exit code."""
    if len(sys.argv) != count + 1:
        print(usage, file=sys.stderr)
        return 2
    *arguments, artifacts = sys.argv[1:]
    artifacts = Path(artifacts)
    artifacts.mkdir(parents=True, exist_ok=True)
    try:
        test(artifacts, *arguments)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print(f"passed; screenshots in {artifacts}")
    return 0


def main(usage, make_session, test_program):
    """Runs test_program(make_session(artifacts), executable) from the
    command line CARLUNE_EXECUTABLE ARTIFACT_FOLDER; returns the exit code."""
    return run(usage, 2, lambda artifacts, executable:
               test_program(make_session(artifacts), executable))
