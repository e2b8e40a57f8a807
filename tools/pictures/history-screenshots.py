#!/usr/bin/python3
"""Starts the history window with the operator's archive on the display of
$DISPLAY, in a D-Bus session whose accessibility bus is up, and saves a
picture of the window, frame included, for each tab: the tabs are moved by
Ctrl+Page Down as a user moves them, each picture taken once its table is in
view (read through the accessibility tree) and two grabs in a row agree.

Usage: history-screenshots.py PROGRAM ARCHIVE FOLDER
  The pictures are FOLDER/01-tirages.png to FOLDER/06-lignes-sautees.png.
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

from e2e_common import Failure, poll, stop  # noqa: E402
from run_accessibility_e2e import find, wait_until  # noqa: E402
from run_history_e2e import WHOLE, WINDOW_TITLE, find_window, summary_with  # noqa: E402

import pyatspi  # noqa: E402

# Each tab and what is in view once it is shown.
TABS = (("tirages", "Tableau des tirages"), ("rangs", "Tableau des rangs"),
        ("annees", "Tableau des années"), ("grilles", "Tableau des grilles"),
        ("graphique", "Graphique des mises et des gains cumulés"),
        # The header of the winnings' table comes with the odds counted.
        ("chances", "Gains advenus"),
        ("lignes-sautees", "Tableau des lignes sautées"))


def frame_of(window_id):
    """The window manager's frame around the window, or the window."""
    tree = subprocess.run(["xwininfo", "-id", window_id, "-children"], capture_output=True,
                          text=True).stdout
    parent = next((line.split()[3] for line in tree.splitlines()
                   if line.strip().startswith("Parent window id")), "")
    root = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True).stdout
    return window_id if not parent or f"Window id: {parent}" in root else parent


def settled_grab(frame):
    """The frame's picture once two grabs in a row agree: drawn whole."""
    last = None

    def grab():
        nonlocal last
        picture = subprocess.run(["import", "-window", frame, "png:-"], capture_output=True,
                                 check=True).stdout
        same, last = picture == last, picture
        return same and picture
    return poll("the window drawn whole", grab, interval=0.2)


def main(program, archive, folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as settings:
        window_process = subprocess.Popen([program, archive],
                                          env=dict(os.environ, XDG_CONFIG_HOME=settings))
        try:
            window = find_window(WINDOW_TITLE)
            summary_with(window, *WHOLE)
            window_id = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                        WINDOW_TITLE], capture_output=True, text=True,
                                       check=True).stdout.split()[0]
            frame = frame_of(window_id)
            for index, (name, shown) in enumerate(TABS, start=1):
                if index > 1:
                    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+Next"],
                                   check=True)
                view = wait_until(f"'{shown}'", lambda: find(window, shown))
                wait_until(f"'{shown}' in view",
                           lambda: view.getState().contains(pyatspi.STATE_SHOWING))
                path = folder / f"{index:02d}-{name}.png"
                path.write_bytes(settled_grab(frame))
                print(f"Saved {path}")
        except Failure as failure:
            print(f"history-screenshots: {failure}", file=sys.stderr)
            return 1
        finally:
            stop(window_process)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
