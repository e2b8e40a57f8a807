#!/usr/bin/python3
"""A keyboard-only check run of the real Carlune program, read by a screen reader's means.

Runs on the display of $DISPLAY inside a D-Bus session whose accessibility bus
is up (ctest starts it under tests/support/with-display.sh and
tests/support/with-accessibility-bus.sh). It presses keys with xdotool only, and
reads every text it checks through the accessibility tree with pyatspi:
the focus, the draw box, the verification box, the grid's headers and cells,
and the text and caret events that a screen reader speaks.

Usage: run_accessibility_e2e.py CARLUNE_EXECUTABLE ARTIFACT_FOLDER
"""

import subprocess
import sys

from e2e_common import DEADLINE, Failure, KeyboardSession, expect, main, poll, stop

import pyatspi
from gi.repository import GLib

TIMEOUT = DEADLINE

WINDOW_TITLE = "Carlune Euromillions en 36 grilles"
DRAW_BOX = "Combinaison gagnante"
VERIFICATION_BOX = "Numéros gagnants de la grille choisie"
GRID = "Grilles gagnantes trouvées"
FILE_VIEW = "Fichier de combinaisons"
BUTTON = "Tester la combinaison"
DRAW = "01 03 25 38 47 01 02"
# The tab strip, or its current tab, holds the focus.
TABS = (pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_PAGE_TAB)


def pump():
    """Lets pyatspi deliver the events that have come in."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(what, probe, timeout=TIMEOUT):
    """Polls `probe`, with the events that have come in delivered first,
    until it gives a true value, and returns that value."""
    def delivered_then_probe():
        pump()
        return probe()
    return poll(what, delivered_then_probe, timeout=timeout)


class Events:
    """The text events of the two edit boxes, by the box's name."""

    KINDS = ("object:text-changed:insert", "object:text-changed:delete",
             "object:text-caret-moved", "object:text-selection-changed",
             "object:state-changed:focused")

    def __init__(self):
        self.seen = []
        self.focus = None  # the object that last gained the focus
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self.record, kind)

    def record(self, event):
        try:
            source = event.source.name
        except Exception:
            source = "?"
        if event.type == "object:state-changed:focused" and event.detail1 == 1:
            self.focus = event.source
        self.seen.append((event.type, source, event.detail1, event.any_data))

    def take(self):
        pump()
        seen, self.seen = self.seen, []
        return seen


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def find(root, name, role=None):
    return pyatspi.findDescendant(
        root, lambda node: node is not None and node.name == name
        and (role is None or node.getRole() == role), breadth_first=True)


def describe(node):
    return f"{node.getRoleName()} '{node.name}'" if node is not None else "nothing"


Session = KeyboardSession


def find_window():
    def probe():
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == WINDOW_TITLE:
                    return window
        return None
    return wait_until(f"the window '{WINDOW_TITLE}' in the accessibility tree", probe)


def expect_focus(events, name, role=None, why="", description=None):
    """Waits for the focus event that a screen reader follows: on an object
    named `name` (any name if None), of one of the roles `role`, and told
    with `description` if one is given."""
    def probe():
        node = events.focus
        return node if node is not None and (name is None or node.name == name) and (
            role is None or node.getRole() in role) and (
            description is None or node.description == description) else None
    try:
        return wait_until(f"the focus on '{name}' {why}", probe)
    except Failure:
        focus = events.focus
        told = f" / {focus.description!r}" if focus is not None and description else ""
        raise Failure(f"the focus is on {describe(focus)}{told}, expected '{name}' {why}"
                      + (f" told with {description!r}" if description else "")) from None


def test_program(session, executable):
    events = Events()
    program = subprocess.Popen([executable])
    try:
        window = find_window()
        draw_box = wait_until("the draw box", lambda: find(window, DRAW_BOX, pyatspi.ROLE_TEXT))
        verification = find(window, VERIFICATION_BOX, pyatspi.ROLE_TEXT)
        grid = find(window, GRID, pyatspi.ROLE_TABLE)
        expect(verification is not None and grid is not None, "the boxes or the grid are missing")
        for box in (draw_box, verification):
            expect(box.getState().contains(pyatspi.STATE_EDITABLE), f"'{box.name}' is not editable")
            box.queryEditableText()
        session.screenshot("started")

        # Keyboard only, from the start: the tab strip holds the focus.
        wait_until("the window to be active", lambda: window.getState().contains(pyatspi.STATE_ACTIVE))
        expect_focus(events, None, TABS, "at start")
        session.keys("Tab")
        expect_focus(events, FILE_VIEW, (pyatspi.ROLE_TEXT,), "after Tab from the tabs")
        session.keys("Tab")
        expect_focus(events, DRAW_BOX, why="after a second Tab")
        events.take()

        session.type(DRAW)
        wait_until("the draw in the draw box", lambda: text_of(draw_box) == DRAW)
        expect(draw_box.queryText().caretOffset == len(DRAW),
               f"caret at {draw_box.queryText().caretOffset} after typing")
        seen = []

        def caret_at_the_end():
            seen.extend(events.take())
            return any(kind == "object:text-caret-moved" and source == DRAW_BOX
                       and offset == len(DRAW) for kind, source, offset, _ in seen)
        wait_until("the caret event at the draw's end", caret_at_the_end)
        inserted = "".join(str(data) for kind, source, _, data in seen
                           if kind == "object:text-changed:insert" and source == DRAW_BOX)
        caret_moves = [offset for kind, source, offset, _ in seen
                       if kind == "object:text-caret-moved" and source == DRAW_BOX]
        expect(inserted == DRAW, f"text-inserted events told {inserted!r}")
        expect(caret_moves[-1:] == [len(DRAW)], f"caret-moved events told {caret_moves}")
        print(f"draw typed: {len(seen)} events, text and caret read back")

        session.keys("Tab")
        expect_focus(events, BUTTON, why="after Tab from the draw box")
        session.keys("space")
        expected = "01-03-25-38-47 \u00a401 \u00a402 "
        wait_until("the verification text", lambda: text_of(verification) == expected)
        session.screenshot("worked-run")
        told = wait_until("the verification box's insert event", lambda: [
            data for kind, source, _, data in events.take()
            if kind == "object:text-changed:insert" and source == VERIFICATION_BOX])
        expect(told[-1] == expected, f"the verification box told {told}")
        print("check run: the verification text was read and announced")

        table = grid.queryTable()
        headers = [table.getColumnHeader(column).name for column in range(table.nColumns)]
        expect(headers == ["N°", "Comb", "Trouvé"], f"column headers {headers}")
        expect(table.nRows == 13, f"{table.nRows} rows, expected the 13 result rows")
        rows = [[table.getAccessibleAt(row, column).name for column in range(3)]
                for row in range(5)]
        # The cells' names are what a screen reader says: the stars spelt out.
        expect(rows[0] == ["1", "01-03-25-38-47, étoiles 01 et 02", "5 numéros et 2 étoiles"],
               f"row 1: {rows[0]}")
        expect(rows[4] == ["34", "10-25-32-47-50, étoiles 04 et 11", "2 numéros"], f"row 5: {rows[4]}")
        print(f"grid: headers {headers}, {table.nRows} rows, rows 1 and 5 read")

        # Round to the grid: the verification box, the tabs, the grid.
        session.keys("Tab")
        expect_focus(events, VERIFICATION_BOX, why="after Tab from the button")
        session.keys("Tab")
        expect_focus(events, None, TABS, "after Tab from the verification box")
        session.keys("Tab")
        row_focus = expect_focus(events, None, (pyatspi.ROLE_TABLE_CELL,), "in the grid after Tab")
        expect(row_focus.parent.name == GRID, f"focus on {describe(row_focus)} outside the grid")
        events.take()
        session.keys("Down")
        expected = "01-38 \u00a401 "
        wait_until("the verification text of row 2", lambda: text_of(verification) == expected)
        # The row is heard with what the verification box now shows. Row 1's
        # cell had the focus before: the wait is for row 2's combination.
        description = "Numéros gagnants : 01-38, étoile 01"
        expect_focus(events, "01-21-32-38-50, étoiles 01 et 03", (pyatspi.ROLE_TABLE_CELL,),
                     "after Down", description=description)
        told = wait_until("the verification box's insert event after Down", lambda: [
            data for kind, source, _, data in events.take()
            if kind == "object:text-changed:insert" and source == VERIFICATION_BOX])
        expect(told[-1] == expected, f"the verification box told {told}")
        session.screenshot("row-2")
        print(f"Down in the grid: row 2 focused ({description}), its verification announced")

        # Shift+Tab goes back the same way.
        session.keys("shift+Tab")
        expect_focus(events, None, TABS, "after Shift+Tab from the grid")
        session.keys("shift+Tab")
        expect_focus(events, VERIFICATION_BOX, why="after Shift+Tab from the tabs")
        expect(program.poll() is None, "the program ended on its own")
    except Failure:
        session.screenshot("failure")
        raise
    finally:
        stop(program)


if __name__ == "__main__":
    sys.exit(main(__doc__, Session, test_program))
