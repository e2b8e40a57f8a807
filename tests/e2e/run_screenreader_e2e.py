#!/usr/bin/python3
"""A keyboard-only check run of the real Carlune program, heard through Orca.

Runs on the display of $DISPLAY inside a D-Bus session whose accessibility bus
is up (ctest starts it under tests/support/with-display.sh and
tests/support/with-accessibility-bus.sh). It turns the screen-reader switch on,
starts Debian's Orca with a debug file, presses keys with xdotool only, and
takes the "SPEECH OUTPUT" lines of that file as what a listener hears.
Speech-dispatcher speaks through espeak-ng into ALSA's null sink: no sound
card is needed.

Usage: run_screenreader_e2e.py CARLUNE_EXECUTABLE ARTIFACT_FOLDER
"""

import sys

from e2e_common import expect, main
from orca_speech import (ORCA_START_TIMEOUT, Orca, Session, find_in_order, hear, heard_once,
                         program_heard)

WINDOW_TITLE = "Carlune Euromillions en 36 grilles"
DRAW = "01 03 25 38 47 01 02"
REFUSED_DRAW = "01 02 03"
REFUSAL = ("La combinaison doit contenir 7 numéros en tout, "
           "incluant les étoiles ou le complémentaire.")


def test_program(session, executable):
    return hear(hear_a_check_run, session, executable)


def hear_a_check_run(session, executable):
    orca = Orca(session.artifacts)
    with program_heard(session, orca, [executable]) as (started, program):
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


if __name__ == "__main__":
    sys.exit(main(__doc__, Session, test_program))
