#!/usr/bin/env python3
"""Drives the real Carlune program on an X display, as a person would.

Runs on the display of $DISPLAY, managed by a window manager (ctest starts
it under tests/support/with-display.sh: a private Xvfb with openbox), and only
talks to the program through the X server: xdotool moves the mouse and types, xclip reads the
clipboard. Control positions come from the window's client geometry and the
window's layout. A screenshot of each stage is saved as an artifact.

Usage: run_e2e.py CARLUNE_EXECUTABLE ARTIFACT_FOLDER
"""

import os
import subprocess
import sys
import time

from e2e_common import DEADLINE, Failure, Screenshots, expect, main, poll, stop

TIMEOUT = DEADLINE
# What the clipboard holds before a copy, so that the copy is seen to land.
NOT_COPIED = "(nothing copied yet)"
# Qt's double-click interval on X is 400 ms: a press later than this after a
# double click is a press of its own, which may start a drag.
PAST_DOUBLE_CLICK = 0.6


WINDOW_TITLE = "Carlune Euromillions en 36 grilles"
APPLICATION_TITLE = "Carlune"
CLIENT_SIZE = (584, 274)

# Centres of the controls in the window's client area, from its layout.
DRAW_BOX = (8 + 209 // 2, 72 + 24 // 2)
TEST_BUTTON = (36 + 161 // 2, 136 + 41 // 2)
VERIFICATION_BOX = (8 + 209 // 2, 224 + 24 // 2)
DRAW_BOX_FIRST_WORD = (18, DRAW_BOX[1])
DRAW_BOX_END = (8 + 205, DRAW_BOX[1])
SPLITTER = (227 + 1, 137)
PANEL_WIDTH_AFTER_DRAG = 500
CLOVER = (456 + 34 // 2, 8 + 33 // 2)


class Session(Screenshots):
    def __init__(self, artifacts):
        super().__init__(artifacts)
        self.env = dict(os.environ)

    def run(self, *command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    def xdotool(self, *arguments, check=True):
        return self.run("xdotool", *arguments, check=check)

    def find_windows(self, title):
        """Visible windows whose name is exactly `title`."""
        output = self.xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False)
        return [line for line in output.split() if line]

    def wait_for_window(self, title, present=True):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            windows = self.find_windows(title)
            if bool(windows) == present:
                return windows[0] if windows else None
            time.sleep(0.1)
        raise Failure(f"window '{title}' {'did not appear' if present else 'did not close'}; "
                      f"visible windows: {self.visible_names()}")

    def visible_names(self):
        return [self.xdotool("getwindowname", window, check=False).strip()
                for window in self.xdotool("search", "--onlyvisible", "--name", ".", check=False).split()]

    def focused_window(self):
        """The top-level window that has the X input focus."""
        return self.xdotool("getwindowfocus", check=False).strip()

    def wait_for_focus(self, window, why):
        """Waits until `window` has the X input focus. Keys go to the window
        that has it when the X server takes them, and the window manager
        gives it in its own time (after a click, or a box that closed)."""
        try:
            poll(f"the focus on window {window} {why}", lambda: self.focused_window() == window,
                 timeout=TIMEOUT)
        except Failure:
            focused = self.focused_window()
            name = self.xdotool("getwindowname", focused, check=False).strip() if focused else ""
            raise Failure(f"window {window} did not take the focus {why}; "
                          f"it is on {focused} '{name}'") from None

    def wait_for_popup(self, program):
        """Waits for a visible popup of the program (a menu): a window that
        the window manager leaves alone (override-redirect)."""
        def popup():
            windows = self.xdotool("search", "--onlyvisible", "--pid", str(program.pid),
                                   check=False).split()
            return next((window for window in windows if "Override Redirect State: yes"
                         in self.run("xwininfo", "-id", window, check=False)), None)
        return poll("a popup of the program", popup, timeout=TIMEOUT)

    def geometry(self, window):
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def click(self, window, point, button=1):
        self.xdotool("mousemove", "--window", window, str(point[0]), str(point[1]))
        self.xdotool("click", str(button))

    def drag(self, window, start, end, steps=12):
        self.xdotool("mousemove", "--window", window, str(start[0]), str(start[1]))
        self.xdotool("mousedown", "1")
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            self.xdotool("mousemove", "--window", window, str(x), str(y))
            time.sleep(0.02)
        self.xdotool("mouseup", "1")

    def keys(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type_draw(self, window, text):
        """Replaces the draw box's text by `text`, typed key by key."""
        self.click(window, DRAW_BOX)
        self.wait_for_focus(window, "after a click on the draw box")
        self.keys("ctrl+a", "BackSpace")
        self.xdotool("type", "--delay", "5", text)

    def copy_verification_text(self, window):
        return self.copy_text(window, VERIFICATION_BOX)

    def copy_text(self, window, box):
        """Copies the whole text of `box` and returns what the clipboard then
        holds. The program handles the keys in its own time: the clipboard
        is first given a text of the test's own, and read once the program
        has taken it back."""
        self.put_on_clipboard(NOT_COPIED)
        self.click(window, box)
        self.wait_for_focus(window, "after a click on a box")
        self.keys("ctrl+a", "ctrl+c")
        return poll("the copy to reach the clipboard",
                    lambda: (text := self.clipboard()) != NOT_COPIED and text, timeout=TIMEOUT)

    def clipboard(self):
        return self.run("xclip", "-o", "-selection", "clipboard", check=False)

    def put_on_clipboard(self, text, selection="clipboard"):
        # xclip stays behind to serve the text until another client takes
        # the selection: no pipe is left open to it.
        subprocess.run(["xclip", "-i", "-selection", selection], input=text, text=True,
                       env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)

    def primary_selection(self):
        return self.run("xclip", "-o", "-selection", "primary", check=False)

    def screenshot(self, name):
        self.run("import", "-window", "root", str(self.next_screenshot(name)), check=False)

    def focus_message_box(self):
        """Waits for a box captioned with the application title, gives it
        the focus and waits until it has it."""
        box = self.wait_for_window(APPLICATION_TITLE)
        self.xdotool("windowactivate", "--sync", box, check=False)
        self.wait_for_focus(box, "once the message box was activated")
        return box


def test_program(session, executable):
    program = subprocess.Popen([executable], env=session.env)
    try:
        try:
            window = session.wait_for_window(WINDOW_TITLE)
        except Failure:
            if program.poll() is not None:
                raise Failure(f"the program ended at start with code {program.returncode}")
            raise
        # Visible means mapped by the window manager, in its frame, at its
        # size. Which window has the focus is the window manager's choice:
        # each step that types waits for it after its click.
        session.screenshot("started")
        _, _, width, height = session.geometry(window)
        expect((width, height) == CLIENT_SIZE,
               f"client area {width} x {height}, expected {CLIENT_SIZE[0]} x {CLIENT_SIZE[1]}")
        print(f"window found, client area {width} x {height}")

        # The check run is done as the click is handled, before the keys that
        # copy the verification text: the copy shows its result.
        session.type_draw(window, "01 03 25 38 47 01 02")
        session.click(window, TEST_BUTTON)
        copied = session.copy_verification_text(window)
        session.screenshot("worked-run")
        expect(copied == "01-03-25-38-47 \u00a401 \u00a402 ",
               f"clipboard holds {copied!r} after the worked run")
        print("worked run: the verification text of row 1 was copied")

        session.type_draw(window, "1 2 3 4 5 6")
        session.click(window, TEST_BUTTON)
        box = session.focus_message_box()
        session.screenshot("six-numbers-message")
        session.keys("Return")
        session.wait_for_window(APPLICATION_TITLE, present=False)
        expect(session.find_windows(WINDOW_TITLE), "the window is gone after the message")
        print(f"six numbers: message box {box} closed with Enter")

        session.type_draw(window, "01 03 25 38 99999999999 01 02")
        session.click(window, TEST_BUTTON)
        session.focus_message_box()
        session.screenshot("conversion-error")
        session.keys("Return")
        session.wait_for_window(APPLICATION_TITLE, present=False)
        session.type_draw(window, "49 48 46 45 44 09 10")
        session.click(window, TEST_BUTTON)
        copied = session.copy_verification_text(window)
        session.screenshot("after-error")
        expect(copied == "49-48 \u00a410 ", f"clipboard holds {copied!r} after the error box")
        print("conversion error: error box closed, a valid draw still works")

        # Drag and drop of text: "03" to the end of the draw box, then the
        # verification box's text after it. The draw's change empties the
        # verification box, as any change of the draw does.
        session.type_draw(window, "03 01 ")
        select_first_word(session, window)
        time.sleep(PAST_DOUBLE_CLICK)  # a minimum: the press must not be a third click
        session.drag(window, DRAW_BOX_FIRST_WORD, DRAW_BOX_END)
        moved = session.copy_text(window, DRAW_BOX)
        expect(moved == " 01 03", f"the draw box holds {moved!r} after moving a word")
        session.click(window, VERIFICATION_BOX)
        session.wait_for_focus(window, "after a click on the verification box")
        session.keys("ctrl+a", "BackSpace")
        session.xdotool("type", "--delay", "5", " 25")
        session.keys("ctrl+a")
        session.drag(window, (VERIFICATION_BOX[0] - 90, VERIFICATION_BOX[1]), DRAW_BOX_END)
        joined = session.copy_text(window, DRAW_BOX)
        session.screenshot("dragged-between-boxes")
        expect(joined == " 01 03 25", f"the draw box holds {joined!r} after a drop from the other box")
        print("drag and drop: a word moved within the draw box, a text moved between the boxes")

        session.drag(window, SPLITTER, (PANEL_WIDTH_AFTER_DRAG + 1, SPLITTER[1]))
        session.click(window, CLOVER, button=3)
        # The menu opens as the press is handled, after the drag's release:
        # the picture shows both.
        session.wait_for_popup(program)
        session.screenshot("clover-menu")
        session.keys("Down", "Return")
        session.focus_message_box()
        session.screenshot("hidden-message")
        session.keys("Return")
        session.wait_for_window(APPLICATION_TITLE, present=False)
        print("clover: the hidden message was found")

        expect(program.poll() is None, "the program ended on its own")
    finally:
        stop(program)


def select_first_word(session, window):
    """Double-clicks the draw box's first word, and waits until the box
    offers it as the primary selection. Both clicks come from one xdotool
    run, 80 ms apart; xdotool kept from the processor past the double-click
    interval makes two single clicks, and the double click is made again."""
    session.xdotool("mousemove", "--window", window, *map(str, DRAW_BOX_FIRST_WORD))
    for attempt in range(3):
        session.put_on_clipboard("", selection="primary")
        session.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        try:
            return poll("the double-clicked word as the primary selection",
                        lambda: session.primary_selection() == "03", timeout=5 + 10 * attempt)
        except Failure:
            time.sleep(PAST_DOUBLE_CLICK)
    raise Failure(f"a double click on the first word selects {session.primary_selection()!r}")


if __name__ == "__main__":
    sys.exit(main(__doc__, Session, test_program))
