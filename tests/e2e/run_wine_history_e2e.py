#!/usr/bin/env python3
"""Drives the installed CarluneHistorique.exe under Wine on an X display, as a
person would: started with the operator's archive as a ZIP, its years table
("Années") is copied with Ctrl+A, Ctrl+C and read from the clipboard,
and every tab is pictured, each found by the table a copy takes from it.

Runs on the display of $DISPLAY, managed by a window manager (started under
tests/support/with-display.sh). Wine has no accessibility bridge to read, so the
program is met through the X server only: xdotool clicks and types, xclip
reads the clipboard, ImageMagick's import takes the pictures.

Usage: run_wine_history_e2e.py WINDOWS_LAUNCHER ARCHIVE EXPECTED_YEARS ARTIFACT_FOLDER
  WINDOWS_LAUNCHER starts CarluneHistorique.exe under Wine with the arguments
  it is given; ARCHIVE is the ZIP's Windows path; EXPECTED_YEARS is a file
  holding what Linux's carlune-check prints for that ZIP with --tableau annees.
"""

import re
import subprocess
import sys
import time
from pathlib import Path

import run_e2e
from e2e_common import Failure, expect, poll, run, stop
from run_wine_e2e import Picture

# Wine's first start of a program in a new prefix takes longer than Linux's.
TIMEOUT = 120.0
WINDOW_TITLE = "Carlune — historique des tirages"
# The tabs in their order, the window opening on the first, each with the
# first column's header of the table a copy takes from it (the months' table
# beside the chart; the first of the chances' three, filled once the odds
# are counted); the lines skipped are none in the operator's archive, and an
# empty table copies nothing.
TABS = [("Tirages", "Ligne"), ("Rangs", "Rang"), ("Années", "Année"), ("Grilles", "Grille"),
        ("Graphique", "Mois"), ("Chances", "Règles du"), ("Lignes sautées", None)]


def tab_separated(table):
    """carlune-check's text table as the window copies it: its cells, found
    between runs of two spaces or more (a cell holds single spaces only, as
    in "8 550,00 €"), separated by tabs, a line a row."""
    return "".join("\t".join(re.split(" {2,}", line)) + "\n" for line in table.splitlines())


def inside_the_first_page(session, window):
    """A point in the draws' table: near the right edge, in its last column."""
    _, _, width, height = session.geometry(window)
    return width - 60, height * 3 // 5


def copied(session, before, timeout):
    """The clipboard's text once it is another than `before`, in LF line
    ends (Windows' text clipboard holds CR LF)."""
    text = poll("a copy on the clipboard",
                lambda: (text := session.clipboard()) != before and text, timeout=timeout)
    return text.replace("\r\n", "\n")


def copy_loaded_table(session, window):
    """Clicks into the draws' table, selects its rows and copies them, once
    the archive is read. It is read off the window's thread: until its
    tables are shown, Ctrl+A selects no row and Ctrl+C copies nothing, so
    the keys are sent again, each time followed by a wait for the clipboard,
    until a copy lands or the deadline passes. The clipboard is not given a
    text of the test's own first: Wine takes such a text into Windows'
    clipboard from a thread of its own, which may come after the program's
    copy and undo it."""
    before = session.clipboard()
    deadline = time.monotonic() + TIMEOUT
    while True:
        session.click(window, inside_the_first_page(session, window))
        session.wait_for_focus(window, "after a click in the table")
        session.keys("ctrl+a", "ctrl+c")
        try:
            return copied(session, before, timeout=2)
        except Failure:
            if time.monotonic() >= deadline:
                raise Failure(f"nothing copied from the draws' table in {TIMEOUT:.0f} s: "
                              "was the archive opened?") from None


def copy_once_filled(session):
    """Selects and copies the table in view, again every two seconds until
    a copy lands: the chances' tables are filled once the odds are counted,
    off the window's thread, and until then copy nothing."""
    before = session.clipboard()
    deadline = time.monotonic() + TIMEOUT
    while True:
        session.keys("ctrl+a", "ctrl+c")
        try:
            return copied(session, before, timeout=2)
        except Failure:
            if time.monotonic() >= deadline:
                raise Failure(f"nothing copied from the tab in view in {TIMEOUT:.0f} s") from None


def copy_after(session, *keys):
    """Sends `keys`, then Ctrl+C, and returns the clipboard's text once it
    has changed: the proof that the program has handled the keys."""
    before = session.clipboard()
    session.keys(*keys, "ctrl+c")
    return copied(session, before, timeout=TIMEOUT)


def picture(session, window, path, previous):
    """Pictures the window into `path` once it is painted: when two pictures
    in a row are the same, and another than `previous`."""
    seen = []

    def settled():
        session.run("import", "-window", window, str(path))
        shot = Picture(path)
        done = seen and shot.pixels == seen[-1].pixels and (
            previous is None or shot.pixels != previous.pixels)
        seen.append(shot)
        return shot if done else None
    return poll(f"{path.name} painted", settled, timeout=TIMEOUT)


def test(session, launcher, archive, expected_years):
    expected = tab_separated(expected_years)
    program = subprocess.Popen([launcher, archive], env=session.env)
    try:
        try:
            window = session.wait_for_window(WINDOW_TITLE)
        except Failure:
            if program.poll() is not None:
                raise Failure(f"CarluneHistorique.exe ended at start with code {program.returncode}")
            raise
        _, _, width, height = session.geometry(window)
        print(f"CarluneHistorique.exe under Wine: window found, client area {width} x {height}")
        text = copy_loaded_table(session, window)
        print(f"archive opened: {len(text.splitlines()) - 1} rows copied from the first tab")
        # From here on the focus stays in the pages: Ctrl+Tab takes it to the
        # next page, into its table (the chart first, on the chart's page,
        # and Tab from it to the months' table).
        shot = None
        for index, (name, first_header) in enumerate(TABS):
            if index > 0:
                session.keys("ctrl+Tab", *(["Tab"] if name == "Graphique" else []))
            if first_header is not None:
                if name == "Chances":
                    text = copy_once_filled(session)
                elif index > 0:
                    text = copy_after(session, "ctrl+a")
                expect(text.startswith(first_header + "\t"),
                       f"the tab {name!r} copies {text[:60]!r}, not its table")
                if name == "Années":
                    (session.artifacts / "annees-copiees.txt").write_text(text)
                    expect(text == expected, "the years copied differ from carlune-check's:\n"
                           f"{text}\nexpected:\n{expected}")
                    print(f"years table: {len(expected.splitlines()) - 1} rows copied, "
                          "as carlune-check prints them")
                # One row alone selected for the picture, the one below the
                # current row (Down selects the row it moves to), its copy
                # the proof that the selection moved.
                copy_after(session, "Down")
            path = session.artifacts / f"onglet-{index + 1}-{name}.png"
            shot = picture(session, window, path, shot)
            print(f"tab {name!r} pictured: {path}")
        expect(program.poll() is None, "CarluneHistorique.exe ended on its own")
    finally:
        stop(program)


def test_history_window(artifacts, launcher, archive, expected_years):
    run_e2e.TIMEOUT = TIMEOUT
    test(run_e2e.Session(artifacts), launcher, archive,
         Path(expected_years).read_text(encoding="utf-8"))


if __name__ == "__main__":
    sys.exit(run(__doc__, 4, test_history_window))
