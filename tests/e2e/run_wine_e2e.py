#!/usr/bin/env python3
"""Drives the installed Carlune.exe under Wine on an X display, as a person
would, and compares its window with the Linux program's.

Runs on the display of $DISPLAY, managed by a window manager (started under
tests/support/with-display.sh). Wine has no accessibility bridge to read, so the
program is met through the X server only: xdotool types and clicks, the
clipboard (xclip) reads the verification box, and screenshots are compared
pixel by pixel with the Linux window's at the designed size.

Usage: run_wine_e2e.py WINDOWS_LAUNCHER LINUX_CARLUNE ARTIFACT_FOLDER
  WINDOWS_LAUNCHER starts Carlune.exe under Wine; LINUX_CARLUNE is the Linux build.
"""

import subprocess
import sys
from pathlib import Path

import run_e2e
from e2e_common import Failure, expect, poll, stop
from run_e2e import APPLICATION_TITLE, CLIENT_SIZE, TEST_BUTTON, WINDOW_TITLE

# Wine's first start of a program in a new prefix takes longer than Linux's.
run_e2e.TIMEOUT = 120.0

WORKED_DRAW = "01 03 25 38 47 01 02"
WORKED_VERIFICATION = "01-03-25-38-47 \u00a401 \u00a402 "
REFUSED_DRAW = "1 2 3 4 5 1 13"

# Controls of the window's left panel, from its layout (x, y, width, height),
# those in view at the designed size (the clover lies under the tab strip):
# each must stand in the Wine window where it stands in the Linux one.
CONTROLS = {
    "Image2": (79, 4, 32, 32),
    "Image3": (115, 4, 32, 32),
    "EditCombinaisonGagnante": (8, 72, 209, 24),
    "ButtonTestStart": (36, 136, 161, 41),
    "EditVerif": (8, 224, 209, 24),
}
# How far a control may stand from its Linux place, and how far it is looked
# for. The styles differ (Fusion on Linux, Vista under Wine), so a button's
# best match may drift by a few pixels where its frame has not moved.
PLACE_TOLERANCE = 4
SEARCH = 8
class Session(run_e2e.Session):
    def copy_text(self, window, box):
        """Copies the whole text of `box`, and returns the clipboard's text
        once it is another than before the copy. The clipboard is not given
        a text of the test's first, as on Linux: Wine takes such a text into
        Windows' clipboard from a thread of its own, which may come after
        the program's copy and undo it."""
        before = self.clipboard()
        self.click(window, box)
        self.wait_for_focus(window, "after a click on a box")
        self.keys("ctrl+a", "ctrl+c")
        return poll("the copy to reach the clipboard",
                    lambda: (text := self.clipboard()) != before and text,
                    timeout=run_e2e.TIMEOUT)


class Picture:
    """A grey-level screenshot, read through ImageMagick as a binary PGM."""

    def __init__(self, png):
        data = subprocess.run(["/usr/bin/convert", str(png), "-colorspace", "Gray", "-depth", "8",
                               "pgm:-"], capture_output=True, check=True).stdout
        fields = data.split(maxsplit=4)
        expect(fields[0] == b"P5", f"{png} did not convert to a binary PGM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = fields[4][-self.width * self.height:]

    def at(self, x, y):
        return self.pixels[y * self.width + x]

    def difference(self, other, rect, dx, dy):
        """Mean absolute difference of this picture's `rect` and `other`'s, moved by dx, dy."""
        x0, y0, width, height = rect
        total = 0
        for y in range(y0, y0 + height):
            for x in range(x0, x0 + width):
                total += abs(self.at(x, y) - other.at(x + dx, y + dy))
        return total / (width * height)


def place_of(linux, wine, rect):
    """The offset at which `rect` of the Linux picture best matches the Wine picture."""
    x, y, width, height = rect
    offsets = [(dx, dy) for dy in range(-SEARCH, SEARCH + 1) for dx in range(-SEARCH, SEARCH + 1)
               if 0 <= x + dx and x + dx + width <= wine.width
               and 0 <= y + dy and y + dy + height <= wine.height]
    return min(offsets, key=lambda offset: linux.difference(wine, rect, *offset))


def window_picture(session, window, name):
    path = session.artifacts / f"{name}.png"
    session.run("import", "-window", window, str(path))
    return path


def worked_run(session, window):
    # The run is done as the click is handled, before the keys of the copy.
    session.type_draw(window, WORKED_DRAW)
    session.click(window, TEST_BUTTON)
    copied = session.copy_verification_text(window)
    expect(copied == WORKED_VERIFICATION, f"clipboard holds {copied!r} after the worked run")
    # The pointer away from the controls: a hover shown is no place moved,
    # and the places are checked until they hold (see test()).
    session.xdotool("mousemove", "--window", window, "300", "300")


def start(session, command):
    program = subprocess.Popen(command, env=session.env)
    try:
        window = session.wait_for_window(WINDOW_TITLE)
    except Failure:
        stop(program)
        if program.poll() not in (None, 0, -15):
            raise Failure(f"{command[0]} ended at start with code {program.returncode}")
        raise
    return program, window


def places(linux, wine):
    """Each control's offset from its Linux place in the Wine picture."""
    return {name: place_of(linux, wine, rect) for name, rect in CONTROLS.items()}


def in_place(offsets):
    return all(abs(dx) <= PLACE_TOLERANCE and abs(dy) <= PLACE_TOLERANCE
               for dx, dy in offsets.values())


def test(session, launcher, linux_program):
    program, window = start(session, [linux_program])
    try:
        worked_run(session, window)
        linux_png = window_picture(session, window, "linux-window")
    finally:
        stop(program)
    session.wait_for_window(WINDOW_TITLE, present=False)

    program, window = start(session, [launcher])
    try:
        # Wine may size its window again once it is mapped: the size is
        # waited for, and the last one seen told if it never comes.
        sizes = []
        try:
            poll("the designed client area", lambda: sizes.append(session.geometry(window)[2:])
                 or sizes[-1] == CLIENT_SIZE, timeout=run_e2e.TIMEOUT)
        except Failure:
            raise Failure(f"Wine window's client area {sizes[-1:]}, expected {CLIENT_SIZE}") from None
        width, height = sizes[-1]
        print(f"Carlune.exe under Wine: window found, client area {width} x {height}")

        worked_run(session, window)
        print("worked run by X input: the verification box reads "
              f"{WORKED_VERIFICATION!r} through the clipboard")
        # The window is pictured until its controls stand in place: the
        # pointer's leaving may not be painted yet in the first picture.
        linux = Picture(linux_png)
        seen = []

        def pictured_in_place():
            wine = Picture(window_picture(session, window, "wine-window"))
            expect((wine.width, wine.height) == (linux.width, linux.height),
                   f"Wine picture {wine.width} x {wine.height}, "
                   f"Linux {linux.width} x {linux.height}")
            seen.append(places(linux, wine))
            return in_place(seen[-1])
        try:
            poll("the controls in their Linux places", pictured_in_place, timeout=run_e2e.TIMEOUT)
        except Failure:
            if not seen:
                raise
        for name, (dx, dy) in seen[-1].items():
            expect(abs(dx) <= PLACE_TOLERANCE and abs(dy) <= PLACE_TOLERANCE,
                   f"{name} stands {dx}, {dy} px from its Linux place")
            print(f"{name}: {dx:+d}, {dy:+d} px from its Linux place")

        session.type_draw(window, REFUSED_DRAW)
        session.click(window, TEST_BUTTON)
        box = session.focus_message_box()
        session.run("import", "-window", box, str(session.artifacts / "wine-refused-draw.png"))
        session.keys("Return")
        session.wait_for_window(APPLICATION_TITLE, present=False)
        expect(session.find_windows(WINDOW_TITLE), "the window is gone after the message")
        print(f"refused draw: a message box captioned {APPLICATION_TITLE!r}, closed with Enter")
        expect(program.poll() is None, "Carlune.exe ended on its own")
    finally:
        stop(program)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    launcher, linux_program, artifacts = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    artifacts.mkdir(parents=True, exist_ok=True)
    try:
        test(Session(artifacts), launcher, linux_program)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print(f"passed; screenshots in {artifacts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
