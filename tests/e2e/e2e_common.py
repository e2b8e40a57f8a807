"""What the end-to-end drivers share: the failure they report, and the
command line that runs one against the program, artifacts in a folder."""

import subprocess
import sys
from pathlib import Path


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def stop(program):
    program.terminate()
    try:
        program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        program.kill()


def main(usage, make_session, test_program):
    """Runs test_program(make_session(artifacts), executable) from the
    command line CARLUNE_EXECUTABLE ARTIFACT_FOLDER; returns the exit code."""
    if len(sys.argv) != 3:
        print(usage, file=sys.stderr)
        return 2
    executable, artifacts = sys.argv[1], Path(sys.argv[2])
    artifacts.mkdir(parents=True, exist_ok=True)
    try:
        test_program(make_session(artifacts), executable)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print(f"passed; screenshots in {artifacts}")
    return 0
