#!/usr/bin/python3
"""The real history window used by keys alone and heard through Debian's
Orca 43: the operator's archive opened from the file dialog (Ctrl+O, the
path typed, Enter), the reading heard to its end, the summary, each table's
name from tab to tab, the draws' table walked cell by cell with its column
headers, the chart's totals, and a file that is no history refused, heard
once.

What is checked is what the window decides: the names, descriptions and
texts Orca reads, and the events it receives from the window; not the words
Orca adds of its own ("label", "push button") nor when it chooses to speak a
progress bar.

Runs on the display of $DISPLAY inside a D-Bus session whose accessibility bus
is up (tests/support/with-display.sh, tests/support/with-accessibility-bus.sh); the
archive is named by $CARLUNE_HISTORY_ARCHIVE.

Usage: run_history_screenreader_e2e.py CARLUNEHISTORIQUE_EXECUTABLE ARTIFACT_FOLDER
"""

import os
import re
import sys
import tempfile
import time
from pathlib import Path

from e2e_common import expect, main
from orca_speech import ORCA_START_TIMEOUT, Orca, Session, hear, heard_once, program_heard
from run_history_e2e import WHOLE, WINDOW_TITLE, zipped

APPLICATION = "CarluneHistorique"
OPEN_TITLE = "Ouvrir un historique des tirages"
# The second draw of the archive, 15/05/2026, as the table shows it and as
# its cell is read, the stars spelt out.
DRAW_DAY = "15/05/2026"
DRAW_SPOKEN = "10-38-43-41-03, étoiles 02 et 09"


def said_together(*parts):
    """A pattern for texts said in one utterance, in this order."""
    return re.compile(".*".join(re.escape(part) for part in parts), re.DOTALL)


def open_from_dialog(session, orca, path):
    """Ctrl+O, the path typed into the dialog's file name, Enter once the
    whole path is in the box and Orca has caught up with the typing.

    Qt hands each key to Orca before it handles it, but goes on without
    Orca's answer after a short timeout; the dialog floods Orca with events
    as the path is typed, and Orca can then handle the typed keys seconds
    after the dialog took them, even on an idle machine. A key Orca
    handles late, once the dialog is gone, makes it take whatever window is
    active by then for the one it is in: if that is already the refusal's
    box, Orca reads the box's focused button alone, not its message (1 run
    in 76). A user hears the typing echoed before pressing Enter; the test
    presses End, which leaves the text as it is, and waits until Orca has
    handled it."""
    session.keys("ctrl+o")
    orca.wait_for(OPEN_TITLE)
    session.wait_for_focused_window(OPEN_TITLE, "after Ctrl+O")
    typing = orca.mark()
    text = str(path)
    session.type(text)
    orca.wait_for_event(typing, "object:text-changed:insert", "text", "Nom de fichier :",
                        detail=f"{len(text) - 1}, 1, {text[-1]}")
    typed = orca.mark()
    waited = time.monotonic()
    session.keys("End")
    orca.wait_for_key(typed, "End")
    lag = time.monotonic() - waited
    print(f"Orca caught up with the typing {lag:.2f} s after the dialog had it all")
    session.keys("Return")


def test_program(session, executable):
    return hear(hear_the_history_window, session, executable)


def hear_the_history_window(session, executable):
    archive = os.environ["CARLUNE_HISTORY_ARCHIVE"]
    orca = Orca(session.artifacts, application=APPLICATION)
    with tempfile.TemporaryDirectory() as folder:
        packed = zipped(archive, folder)
        refused = Path(folder) / "pas-un-historique.csv"
        refused.write_text("bonjour\n", encoding="utf-8")
        # Orca's home holds the program's settings too: no file reopened,
        # and the update's question of a first start answered already.
        settings = Path(orca.environment()["XDG_CONFIG_HOME"]) / "Carlune"
        settings.mkdir(parents=True, exist_ok=True)
        (settings / "CarluneHistorique.conf").write_text(
            "[mises-a-jour]\nquestion-posee=true\n", encoding="utf-8")
        with program_heard(session, orca, [executable]) as (started, program):
            orca.wait_for_event(started, "window:activate", "frame", WINDOW_TITLE,
                                timeout=ORCA_START_TIMEOUT)
            session.wait_for_focused_window(WINDOW_TITLE, "as the window opened")
            session.screenshot("demarre")

            # A keyboard-only opening; the reading's progress is told to Orca
            # and its end is heard.
            reading = orca.mark()
            open_from_dialog(session, orca, packed)
            lines = orca.wait_for(f"Lecture terminée : {packed}.")
            orca.wait_for_event(reading, "object:property-change:accessible-value",
                                "progress bar", "Lecture des fichiers")
            print(f"opened: {lines[-3:]}")
            session.wait_for_focused_window(WINDOW_TITLE, "once the file is read")
            session.screenshot("ouvert")

            # The summary, whole, as it takes the focus back from the dates.
            session.keys("Tab")
            orca.wait_for("Du", "Premier jour de la période")
            session.keys("shift+Tab")
            lines = orca.wait_for(said_together("Résumé : ", *WHOLE))
            print(f"summary: {lines[-1]}")

            # Round to the draws' table: its name, then its cells.
            session.keys(*["Tab"] * 7)
            orca.wait_for("Tableau des tirages")
            session.keys("Down")
            lines = orca.wait_for(DRAW_DAY, DRAW_SPOKEN)
            print(f"Down: {lines}")
            # Along the row, each cell with its column header.
            session.keys("Right")
            orca.wait_for(said_together("Date", DRAW_DAY))
            session.keys("Right")
            orca.wait_for(said_together("Jour", "vendredi"))
            session.keys("Right")
            lines = orca.wait_for(said_together("Tirage", DRAW_SPOKEN))
            print(f"Right, Right, Right: {lines}")
            session.screenshot("tirages")

            # From tab to tab by Ctrl+Page Down, each table by its name; the
            # chart by its name and its totals; on the chances' tab, Tab from
            # its first table to the next, each by its name.
            for keys, heard in ((["ctrl+Next"], ("Tableau des rangs",)),
                                (["ctrl+Next"], ("Tableau des années",)),
                                (["ctrl+Next"], ("Tableau des grilles",)),
                                (["ctrl+Next"], ("Graphique des mises et des gains cumulés",
                                                 "mise 59 130,00 €, gains 9 680,10 €, "
                                                 "résultat net -49 449,90 €")),
                                (["ctrl+Next"], ("Tableau des chances par rang",)),
                                (["Tab"], ("Tableau des gagnants attendus et comptés",)),
                                (["Tab"], ("Tableau des gains attendus et advenus",)),
                                (["ctrl+Next"], ("Tableau des lignes sautées",))):
                session.keys(*keys)
                orca.wait_for(*heard)
                if heard[0].startswith("Tableau des gains"):
                    session.screenshot("chances")
            session.screenshot("lignes-sautees")

            # A file that is no history: its refusal heard once, the view
            # kept, the window's focus told again once the box is closed.
            refusal = f"Le fichier {refused} ne peut être ouvert ; la vue reste celle d'avant."
            open_from_dialog(session, orca, refused)
            lines = orca.wait_for(refusal)
            session.wait_for_focused_window(WINDOW_TITLE, "as the refusal opened")
            session.screenshot("refus")
            closing = orca.mark()
            session.keys("Return")
            orca.wait_for_event(closing, "window:activate", "frame", WINDOW_TITLE)
            lines += orca.wait_for("Tableau des lignes sautées")
            heard_once(lines, refusal, "the refused file")
            expect(not any("Lecture des fichiers en cours" in line for line in lines),
                   f"a reading refused was said to be under way: {lines}")
            print(f"refused, then closed: {lines}")
            expect(program.poll() is None, "the program ended on its own")


if __name__ == "__main__":
    sys.exit(main(__doc__, Session, test_program))
